/*
 * Turns each ready-made question into filled options without showing anything. Every builder goes
 * through base, which sets the buttons, the text and the default title. All but Ok reach it by way
 * of question, which adds the default button, alignment, icon, time-out and the mode that keeps
 * the box's place.
 */
#include "foundation/ui/msg_out_options.h"

#include "foundation/ui/msg_box_logic.h"
#include "foundation/ui/msg_box_texts.h"

namespace MsgOutOptions {
namespace {

using namespace MsgBoxTexts;
using namespace MsgResultValue;

MsgBoxOptions base(const QString& message, const QList<MsgButtonSpec>& buttons) {
    MsgBoxOptions o;
    o.cMsgChkCont(static_cast<int>(buttons.size()));
    // Button slots count from 1 and the list from 0, so the first entry goes to slot 1.
    for (int i = 0; i < buttons.size(); ++i) o.cMsgChkSet(i + 1, buttons[i].caption, buttons[i].value);
    o.cMsgSet(message);
    o.cTitleSet(kDefaultTitle);
    return o;
}

// A modal question that keeps its place.
MsgBoxOptions question(const QString& message, const QList<MsgButtonSpec>& buttons,
                       int defaultButton, int align, int icon, int timeOutSeconds) {
    MsgBoxOptions o = base(message, buttons);
    o.cDefaultButtonSet(defaultButton);
    o.cAlign(align);
    o.cImageSet(icon);
    o.cMode(MsgMode::kModalKeepPlace);
    o.cTimeOut(timeOutSeconds);
    return o;
}

}  // namespace

// The one builder that takes its mode from the caller, so it alone can give a modeless box. It
// sets no alignment and leaves that as MsgBoxOptions starts it.
MsgBoxOptions Ok(const QString& message, int icon, int timeOutSeconds, int mode) {
    MsgBoxOptions o = base(message, {{kCaptionOk, kOk}});
    o.cDefaultButtonSet(1);
    o.cImageSet(icon);
    o.cMode(mode);
    o.cTimeOut(timeOutSeconds);
    return o;
}

MsgBoxOptions YesNo(const QString& message, int defaultButton, int align, int icon,
                    int timeOutSeconds) {
    return question(message, {{kCaptionYes, kYes}, {kCaptionNo, kNo}}, defaultButton, align, icon,
                    timeOutSeconds);
}

MsgBoxOptions RunSkip(const QString& message, int defaultButton, int align, int icon,
                      int timeOutSeconds) {
    return question(message,
                    {{kCaptionRunAll, kAll}, {kCaptionRun, kRun}, {kCaptionSkip, kSkip},
                     {kCaptionCancel, kCancel}},
                    defaultButton, align, icon, timeOutSeconds);
}

MsgBoxOptions VerbSkip(const QString& message, int allMode, const QString& verb, int align,
                       int timeOutSeconds) {
    // Any allMode other than 1, negative values included, gives the two-button form.
    const bool all = allMode == 1;
    const QList<MsgButtonSpec> buttons =
        all ? QList<MsgButtonSpec>{{kVerbAllPrefix + verb + kVerbAllKey, kAll},
                                   {verb + kVerbKey, kRun},
                                   {kCaptionSkip, kSkip},
                                   {kCaptionCancel, kCancel}}
            : QList<MsgButtonSpec>{{verb + kVerbKey, kRun}, {kCaptionCancel, kCancel}};
    // The default number depends on the order of the lists above: 2 of four and 1 of two are both
    // the verb's own button, kRun. A button added in front of it shifts the number.
    MsgBoxOptions o = question(message, buttons, all ? 2 : 1, align, MsgIcon::kQuestion, timeOutSeconds);
    o.cTitleSet(verb + kDefaultTitle);
    return o;
}

MsgBoxOptions Buttons(const QString& message, int count, int align, const QStringList& captions) {
    QList<MsgButtonSpec> buttons;
    for (int i = 0; i < count; ++i) {
        // value(i) gives an empty caption past the end of the list, so a count above the number of
        // captions still makes that many buttons. A count of 0 or less makes none.
        const QString caption = captions.value(i);
        buttons.append({caption, MsgBoxLogic::ListButtonValue(caption, i)});
    }
    return question(message, buttons, 1, align, MsgIcon::kQuestion, 0);
}

}  // namespace MsgOutOptions

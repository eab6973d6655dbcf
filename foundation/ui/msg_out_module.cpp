#include "foundation/ui/msg_out_module.h"

#include "foundation/files/file_notice_hook.h"

#include "foundation/ui/msg_box_logic.h"
#include "foundation/ui/msg_box_texts.h"
#include "foundation/ui/msg_form.h"
#include "foundation/ui/msg_out_options.h"
#include "foundation/ui/no_display.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>

namespace MsgOutModule {

namespace {

// Without a display nobody could answer: the text goes to standard error
// and the box answers as its time-out would.
int AnswerWithoutDisplay(const MsgBoxOptions& options) {
    QString text = options.message();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QString title = options.title().isEmpty() ? MsgBoxTexts::kFormCaption : options.title();
    const QString line = QCoreApplication::applicationName() + QLatin1String(": ") + title + QLatin1String(": ") + text;
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
    if (options.mode() == MsgMode::kModeless)
        return options.buttons().size() == 1 ? options.buttons().first().value : MsgResultValue::kClosed;
    return MsgBoxLogic::TimeOutValue(options);
}

}  // namespace

int MsgShow(const MsgBoxOptions& options) {
    if (NoDisplay::Active()) return AnswerWithoutDisplay(options);
    // A modeless box outlives this call and deletes itself when it closes:
    // it belongs to no window, which could close (a dialog that tells
    // something and ends) and take it along unread; it is still centred on
    // the active window. A modal box is never owned by another box, which
    // may close (and go) while this one waits.
    QWidget* owner = QApplication::activeWindow();
    while (qobject_cast<MsgForm*>(owner)) owner = owner->parentWidget();
    auto* form = new MsgForm(options.mode() == MsgMode::kModeless ? nullptr : owner);
    form->setOptions(options);
    if (options.mode() == MsgMode::kModeless) return form->CStart();
    QPointer<MsgForm> guard(form);
    const int result = form->CStart();
    delete guard.data();
    return result;
}

void MsgOk(const QString& message, int icon, int timeOutSeconds, int displayMode) {
    MsgShow(MsgOutOptions::Ok(message, icon, timeOutSeconds, displayMode));
}

int MsgYesNo(const QString& message, int defaultButton, int align, int icon, int timeOutSeconds) {
    return MsgShow(MsgOutOptions::YesNo(message, defaultButton, align, icon, timeOutSeconds));
}

int MsgRunSkip(const QString& message, int defaultButton, int align, int icon, int timeOutSeconds) {
    return MsgShow(MsgOutOptions::RunSkip(message, defaultButton, align, icon, timeOutSeconds));
}

int MsgVerbSkip(const QString& message, int allMode, const QString& verb, int align,
                int timeOutSeconds) {
    return MsgShow(MsgOutOptions::VerbSkip(message, allMode, verb, align, timeOutSeconds));
}

int MsgButtons(const QString& message, int count, int align, const QStringList& captions) {
    return MsgShow(MsgOutOptions::Buttons(message, count, align, captions));
}

void CloseMsgForms() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<MsgForm*>(w);
        if (form && form->objectName() == MsgBoxTexts::kFormName && form->isVisible()) {
            form->close();
            return;
        }
    }
}

void InstallFileNotices() {
    InstallFileNoticeShower([](const QString& text) { MsgOk(text, MsgIcon::kCaution, 0, MsgMode::kModalKeepPlace); });
    // A failed save is told without stopping the work that saved.
    InstallFileFailureTeller([](const QString& text) { MsgOk(text, MsgIcon::kCaution, 0, MsgMode::kModeless); });
}

}  // namespace MsgOutModule

#include "foundation/ui/msg_out_module.h"

#include "foundation/files/file_notice_hook.h"

#include "foundation/ui/msg_box_texts.h"
#include "foundation/ui/msg_form.h"
#include "foundation/ui/msg_out_options.h"

#include <QApplication>
#include <QPointer>

namespace MsgOutModule {

int MsgShow(const MsgBoxOptions& options) {
    // A modeless box outlives this call and deletes itself when it closes.
    // Centred on the active window; never owned by another box, which may
    // close (and go) while this one waits.
    QWidget* owner = QApplication::activeWindow();
    while (qobject_cast<MsgForm*>(owner)) owner = owner->parentWidget();
    auto* form = new MsgForm(owner);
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
}

}  // namespace MsgOutModule

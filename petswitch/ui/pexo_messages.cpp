/*
 * Shows message boxes and the open-file dialog, or answers at once without them when NoDisplay is
 * active, so that a run without a display does not wait for a click. The box functions ask
 * silent() first and return their preselected answer when it gives true.
 */
#include "petswitch/ui/pexo_messages.h"

#include "foundation/ui/cls_get_open_file.h"
#include "foundation/ui/no_display.h"
#include "petswitch/pexo_texts.h"

#include <QMessageBox>

#include <cstdio>

namespace PexoMessages {

namespace {

// True means that the text has gone to standard error and the caller must not open a box.
bool silent(const QString& text) {
    if (!NoDisplay::Active()) return false;
    std::fprintf(stderr, "Mopsel: %s\n", text.toLocal8Bit().constData());
    return true;
}

int ask(QWidget* owner, const QString& text, const QString& title, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton preset) {
    QMessageBox box(QMessageBox::Question, title, text, buttons, owner);
    box.setDefaultButton(preset);
    return box.exec();
}

}  // namespace

void Ok(QWidget* owner, const QString& text, const QString& title) {
    if (silent(text)) return;
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, owner);
    box.exec();
}

bool YesNo(QWidget* owner, const QString& text, const QString& title, bool noFirst) {
    // The preselected answer: with noFirst that is No, hence false.
    if (silent(text)) return !noFirst;
    return ask(owner, text, title, QMessageBox::Yes | QMessageBox::No, noFirst ? QMessageBox::No : QMessageBox::Yes) ==
           QMessageBox::Yes;
}

bool OkCancel(QWidget* owner, const QString& text, const QString& title) {
    if (silent(text)) return false;
    return ask(owner, text, title, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok;
}

QString ChooseFile(QWidget* owner, const QString& folder, const QString& fileName) {
    if (NoDisplay::Active()) return {};
    clsGetOpenFile dialog;
    dialog.CancelError = true;
    dialog.hwnd = owner;
    dialog.FileName = fileName;
    dialog.Filter = PexoTexts::kFileFilter;
    dialog.InitDir = folder;
    // Any result but 0 counts as no choice, and the caller gets an empty string.
    if (dialog.ShowOpen() != 0) return {};
    return dialog.FileName;
}

}  // namespace PexoMessages

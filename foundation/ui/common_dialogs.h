// The station's standard uses of the file and font dialogs: the file dialog
// with the standard filter list, and the font dialog that restyles a text
// control and remembers the choice per window in the settings store.
#pragma once

#include <QString>

class QWidget;

namespace CommonModule {

// The chosen file, or "" when the dialog was cancelled. Filter index 1
// starts with "*.*" and allows a multiple selection (several files come
// back as the folder, NUL, and the names separated by NUL).
QString FileDialogShow(int saveMode, QWidget* ownerWindow, const QString& initDir, int filterIndex,
                       const QString& fileName);

// The save dialog with the standard filter list; "" when cancelled.
QString SaveDialogShow(QWidget* ownerWindow, const QString& initDir, const QString& fileName);

// Lets the user choose the control's font and colour; a choice is applied
// to the whole text and saved under the window's name. False on cancel.
bool FontDialogShow(QWidget* window, QWidget* control);

// Applies the font and colour saved for the window to the control (its
// current values stand where nothing is saved).
void FontSettingLoad(QWidget* window, QWidget* control);

// Saves the control's font and selection colour under the window's name.
void FontSettingSave(QWidget* window, QWidget* control);

}  // namespace CommonModule

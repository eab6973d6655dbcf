// The pet switcher's message boxes, titled "確認". Without a display they
// say their text on standard error and take their default at once.
#pragma once

#include <QString>

class QWidget;

namespace PexoMessages {

void Ok(QWidget* owner, const QString& text, const QString& title);
// Yes/No; noFirst preselects No. Without a display: the preselected answer.
bool YesNo(QWidget* owner, const QString& text, const QString& title, bool noFirst);
// OK/Cancel with Cancel preselected; true for OK.
bool OkCancel(QWidget* owner, const QString& text, const QString& title);
// The open-file dialog; "" when cancelled or without a display.
QString ChooseFile(QWidget* owner, const QString& folder, const QString& fileName);

}  // namespace PexoMessages

// The message boxes the entity dialogs' rules ask through: a warning, a
// notice, a yes/no question (default No) and a choice of buttons.
#pragma once

#include <QString>
#include <QStringList>

namespace EntityDialogBoxes {

void Warn(const QString& message);
void Inform(const QString& message);
bool AskYesNo(const QString& message);
// The index of the button pressed; -1 when the box was closed.
int AskButtons(const QString& message, const QStringList& captions);

}  // namespace EntityDialogBoxes

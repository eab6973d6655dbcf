// Where opened mail and its attachments go: the work folder "WORK/" of the
// program folder, and a sub-folder of it per mail for the attachments, so that
// no name from a mail reaches outside it or meets a display file.
#pragma once

#include <QString>

namespace MailEasyOutModule {

// WorkFolder() + the mail file's name + ".parts/".
QString PartFolderOf(const QString& mailFile);

}  // namespace MailEasyOutModule

/*
 * Finds the box that holds a mail and joins the box's path, the id and, for packed mail, the
 * ending into a file path.
 */
#include "entities/mailfiles/mail_file_path.h"

#include "foundation/files/plain_file_name.h"
#include "foundation/tables/table_registry.h"
#include "maillib/rows/mail_folder_find.h"

namespace MailModule {

QString MailFilePathGet(const QString& msid, int& box) {
    // The id is checked before any folder is searched with it.
    box = PlainFileName::IsMailId(msid) ? LVBaseModule::FindMailFolder(msid, 0, 0) : MailBoxes::kNoMailBox;
    if (box >= MailBoxes::kNoMailBox) return {};
    return MailBoxPath(box) + msid + (box == MailBoxes::kPacked ? QStringLiteral(".lzh") : QString());
}

}  // namespace MailModule

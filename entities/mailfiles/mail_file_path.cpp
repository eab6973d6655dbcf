#include "entities/mailfiles/mail_file_path.h"

#include "foundation/files/plain_file_name.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/mail_address.h"
#include "maillib/rows/mail_folder_find.h"

namespace MailModule {

QString MailFilePathGet(const QString& msid, int& box) {
    // A pattern would match other mails' files in the folder search.
    const bool plain = PlainFileName::IsPlain(msid) && AllDEF::WildCardChk(msid) != -1;
    box = plain ? LVBaseModule::FindMailFolder(msid, 0, 0) : MailBoxes::kNoMailBox;
    if (box >= MailBoxes::kNoMailBox) return {};
    return MailBoxPath(box) + msid + (box == MailBoxes::kPacked ? QStringLiteral(".lzh") : QString());
}

}  // namespace MailModule

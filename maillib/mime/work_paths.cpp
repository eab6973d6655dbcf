/*
 * Joins the work folder, the last part of the mail's path and a fixed ending into one path.
 */
#include "maillib/mime/work_paths.h"

#include "foundation/files/base_paths.h"
#include "foundation/tables/folder_layout.h"
#include "maillib/mime/mime_texts.h"

namespace MailEasyOutModule {

QString PartFolderOf(const QString& mailFile) {
    return WorkFolder() + BaseModule::PathFileGet(mailFile) + QString::fromUtf16(MimeTexts::kPartFolderExt);
}

}  // namespace MailEasyOutModule

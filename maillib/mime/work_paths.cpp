#include "maillib/mime/work_paths.h"

#include "foundation/files/base_paths.h"
#include "foundation/files/program_folder.h"
#include "maillib/mime/mime_texts.h"

namespace MailEasyOutModule {

QString MailWorkFolder() { return ProgramFolder() + QStringLiteral("WORK/"); }

QString PartFolderOf(const QString& mailFile) {
    return MailWorkFolder() + BaseModule::PathFileGet(mailFile) + QString::fromUtf16(MimeTexts::kPartFolderExt);
}

}  // namespace MailEasyOutModule

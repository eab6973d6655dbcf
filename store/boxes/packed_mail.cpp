#include "store/boxes/packed_mail.h"

#include "foundation/files/base_files.h"
#include "maillib/lha/mail_easy_out_module.h"

#include <QStringList>

namespace PackedMail {

bool PackChecked(const QString& file, const QString& id, const QString& base) {
    const QString archive = base + QStringLiteral(".lzh");
    const bool existed = BaseModule::FileExists(archive);
    QStringList members;
    const bool packed =
        MailEasyOutModule::LzhPack(0, file, base, 0, QStringLiteral(".lzh")) == -1 &&
        !MailEasyOutModule::LzhFileListGet(0, archive, QString(), -1, members).isEmpty() && members.contains(id);
    if (!packed) {
        if (!existed) BaseModule::FileDeleteSilent(archive);
        return false;
    }
    BaseModule::FileDeleteSilent(file);
    return true;
}

}  // namespace PackedMail

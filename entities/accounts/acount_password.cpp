#include "entities/accounts/acount_password.h"

#include "entities/accounts/acount_form_texts.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table.h"
#include "maillib/rows/row_addresses.h"
#include "platform/data_protection.h"

#include <QFile>

#include <sys/stat.h>

namespace AcountPassword {

namespace T = AcountFormTexts;

bool Unopened(const QString& cell) { return DataProtection::isProtected(cell); }

QStringList UnopenedAccounts(const Table& acounts) {
    QStringList names;
    for (int row = 1; row <= acounts.rowCount(); ++row)
        if (Unopened(acounts.cell(row, AcountRow::kPassword))) names << LVModule::RowAddressGet(acounts, row);
    return names;
}

QString KeyProblem() {
    const QString path = DataProtection::keyFilePath();
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return T::kKeyMissing.arg(path);
    if ((st.st_mode & 077) != 0) return T::kKeyOpenToOthers.arg(path);
    return T::kKeyOther.arg(path);
}

bool CanProtect() { return DataProtection::protect(QStringLiteral("-")).has_value(); }

}  // namespace AcountPassword

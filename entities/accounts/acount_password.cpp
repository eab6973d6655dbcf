/*
 * Finds account passwords still in protected form and words what is wrong with the key file. The
 * wording rests on a fresh stat of the key's path at each call, so it follows the file's present
 * state and not the one at the load. KeyProblem always has a sentence, while KeyModeMend answers
 * only for a key open to others.
 */
#include "entities/accounts/acount_password.h"

#include "entities/accounts/acount_form_texts.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table.h"
#include "maillib/rows/row_addresses.h"
#include "platform/data_protection.h"

#include <QFile>
#include <QRegularExpression>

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

namespace {

enum class KeyState { kMissing, kOpenToOthers, kOther };

KeyState KeyStateOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return KeyState::kMissing;
    // 077 covers the group and other bits: mode 0640 leaves 040 and counts as open, 0600 leaves 0.
    if ((st.st_mode & 077) != 0) return KeyState::kOpenToOthers;
    return KeyState::kOther;
}

// The path as a shell reads it back: quoted when it holds more than plain characters.
QString ShellWord(const QString& path) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+,:@%-]+$"));
    if (plain.match(path).hasMatch()) return path;
    // Inside single quotes a shell takes all but the quote itself literally, so a'b becomes
    // 'a'\''b'.
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

QString KeyProblem() {
    const QString path = DataProtection::keyFilePath();
    switch (KeyStateOf(path)) {
    case KeyState::kMissing: return T::kKeyMissing.arg(path);
    case KeyState::kOpenToOthers: return T::kKeyOpenToOthers.arg(path);
    case KeyState::kOther: break;
    }
    return T::kKeyOther.arg(path);
}

QString KeyModeMend() {
    const QString path = DataProtection::keyFilePath();
    return KeyStateOf(path) == KeyState::kOpenToOthers ? T::kKeyMakePrivate.arg(ShellWord(path)) : QString();
}

// Tries it on a throwaway text; only success counts, the result is dropped.
bool CanProtect() { return DataProtection::protect(QStringLiteral("-")).has_value(); }

}  // namespace AcountPassword

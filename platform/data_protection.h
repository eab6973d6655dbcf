// Per-user protection of secrets kept in data files (the account passwords):
// libsodium secretbox under a random key of the user's own, kept in the
// settings folder with mode 0600. No key is ever built into the program.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace DataProtection {

// The mark that starts every protected text.
inline constexpr char kMark[] = "{KDP1}";

// The protected form: the mark and base64 of nonce + ciphertext; it holds no
// double quote, apostrophe or line break. nullopt when the key cannot be made
// or read (a key file that others may read is refused).
std::optional<QString> protect(const QString& plain);

// True when the text carries the mark.
bool isProtected(QStringView stored);

// The secret from its protected form; nullopt when the text is not marked, is
// damaged, or the key is missing or refused.
std::optional<QString> unprotect(QStringView stored);

// Where the key lives: $KIVO_SETTINGS_DIR, else $XDG_CONFIG_HOME/kivomail/,
// else ~/.config/kivomail/, file "data-protection.key".
QString keyFilePath();

}  // namespace DataProtection

/*
 * Seals short texts with libsodium's secretbox under one key kept in a file, and opens them again.
 * Both directions get the key through loadKey, which reads it from disk on each call; protect may
 * create the file first, unprotect never does. The stored form is a mark followed by the base64 of
 * nonce, authentication tag and ciphertext. A failure at any step comes back as an empty optional,
 * so the caller can tell it from an empty text.
 */
#include "platform/data_protection.h"

#include "platform/settings_folder.h"
#include "platform/temp_files.h"

#include <QFile>

#include <sodium.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace DataProtection {
namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

bool sodiumReady() {
    // sodium_init gives 1 when the library is already initialised, so only a negative result is a
    // failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Reads the key; refuses a file that is not ours, not a plain file, open to
// group or others, or not exactly one key long.
std::optional<Key> readKey(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    Key key{};
    // The checks ask the open descriptor, not the path, so the file checked is the file read. Mode
    // 0640 & 077 leaves 040 and is refused; 0600 leaves 0.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
              (st.st_mode & 077) == 0 && st.st_size == static_cast<off_t>(key.size()) &&
              ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(fd);
    if (!ok) {
        sodium_memzero(key.data(), key.size());
        return std::nullopt;
    }
    return key;
}

// Makes a new key file, mode 0600, without ever replacing an existing one:
// the key goes to a private temporary file that is then linked into place.
bool createKey(const QByteArray& path) {
    if (!SettingsFolderMake()) return false;
    QByteArray temp;
    const int fd = TempFiles::Create(AT_FDCWD, path, 0600, temp);
    if (fd < 0) return false;
    Key key{};
    randombytes_buf(key.data(), key.size());
    const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
                         ::fsync(fd) == 0;
    sodium_memzero(key.data(), key.size());
    ::close(fd);
    // link fails with EEXIST when another process made the key first. That counts as success:
    // loadKey then reads the key that won, and nothing sealed with it is lost.
    const bool linked = written && (::link(temp.constData(), path.constData()) == 0 || errno == EEXIST);
    ::unlink(temp.constData());
    return linked;
}

std::optional<Key> loadKey(bool create) {
    if (!sodiumReady()) return std::nullopt;
    const QByteArray path = QFile::encodeName(keyFilePath());
    if (create && ::access(path.constData(), F_OK) != 0 && !createKey(path)) return std::nullopt;
    return readKey(path);
}

}  // namespace

QString keyFilePath() { return SettingsFolder() + QStringLiteral("data-protection.key"); }

bool isProtected(QStringView stored) { return stored.startsWith(QLatin1String(kMark)); }

std::optional<QString> protect(const QString& plain) {
    std::optional<Key> key = loadKey(true);
    if (!key) return std::nullopt;
    const QByteArray message = plain.toUtf8();
    // With a 24-byte nonce and a 16-byte tag, a 5-byte text makes a box of 45 bytes, stored as 60
    // base64 characters after the mark.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A fresh nonce for each call: secretbox must not see the same one twice under one key.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce, key->data());
    sodium_memzero(key->data(), key->size());
    return QLatin1String(kMark) + QString::fromLatin1(box.toBase64());
}

std::optional<QString> unprotect(QStringView stored) {
    if (!isProtected(stored)) return std::nullopt;
    const QByteArray encoded = stored.mid(qsizetype(sizeof kMark) - 1).toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const QByteArray box = *decoded;
    constexpr qsizetype kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Exactly 40 bytes is a sealed empty text; anything shorter would give the message a negative
    // size.
    if (box.size() < kOverhead) return std::nullopt;
    // No key is created here, since a new one could not open an old value.
    std::optional<Key> key = loadKey(false);
    if (!key) return std::nullopt;
    QByteArray message(box.size() - kOverhead, '\0');
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    // The tag is verified as part of opening, so a changed byte or another key gives no text at
    // all.
    const bool opened =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(box.size() - crypto_secretbox_NONCEBYTES),
                                   nonce, key->data()) == 0;
    sodium_memzero(key->data(), key->size());
    if (!opened) return std::nullopt;
    return QString::fromUtf8(message);
}

}  // namespace DataProtection

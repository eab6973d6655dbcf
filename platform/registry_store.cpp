/*
 * Keeps typed values in one INI file per root, turning each value into a line of text on the way
 * in and back into bytes on the way out. KeyExists, ReadValue and WriteValue first map the root to
 * a file and strip the key path, then go through IniFile. An unknown root gives an empty file
 * name, which each of the three tests before it goes on. decodeValue undoes what encodeValue made,
 * so the two have to change together.
 */
#include "platform/registry_store.h"

#include "platform/cp932.h"
#include "platform/ini_file.h"
#include "platform/settings_folder.h"

#include <QtEndian>

namespace RegistryStore {
namespace {

const QString kDefaultValueName = QStringLiteral("@");
const QChar kTypeSeparator = QLatin1Char(':');

// "\Software\X\" and "Software\X" are the same key.
QString keyPath(const QString& path) {
    QString p = path;
    while (p.startsWith(QLatin1Char('\\'))) p.remove(0, 1);
    while (p.endsWith(QLatin1Char('\\'))) p.chop(1);
    return p;
}

QString valueName(const QString& name) { return name.isEmpty() ? kDefaultValueName : name; }

bool isText(int type) { return type == kText || type == kExpandText; }

// Texts are kept readable; everything else as hexadecimal bytes, a number as
// its eight digits.
QString encodeValue(const Value& v) {
    QString data;
    if (isText(v.type)) {
        QByteArray bytes = v.data;
        // Takes off one closing NUL, which decodeValue puts back; a text stored without one
        // therefore comes back with it.
        if (bytes.endsWith('\0')) bytes.chop(1);
        data = Cp932::decode(bytes);
    } else if (v.type == kNumber32 && v.data.size() == 4) {
        // The bytes 1A 00 00 00 are the number 26 and are stored as "4:0000001a".
        data = QStringLiteral("%1").arg(qFromLittleEndian<quint32>(v.data.constData()), 8, 16, QLatin1Char('0'));
    } else {
        // Also takes a number that is not four bytes long: 01 02 under type 4 becomes "4:0102",
        // whose length keeps decodeValue from reading it as a number.
        data = QString::fromLatin1(v.data.toHex());
    }
    return QString::number(v.type) + kTypeSeparator + data;
}

std::optional<Value> decodeValue(const QString& stored) {
    const qsizetype colon = stored.indexOf(kTypeSeparator);
    // A missing colon, or one in the first place, leaves no type to read. The first colon is the
    // one that counts, so "1:a:b" is the text "a:b".
    if (colon < 1) return std::nullopt;
    bool ok = false;
    Value v;
    v.type = stored.left(colon).toInt(&ok);
    if (!ok) return std::nullopt;
    const QString data = stored.mid(colon + 1);
    if (isText(v.type)) {
        v.data = Cp932::encode(data) + '\0';
    } else if (v.type == kNumber32 && data.size() == 8) {
        const quint32 n = data.toUInt(&ok, 16);
        if (!ok) return std::nullopt;
        v.data.resize(4);
        qToLittleEndian(n, v.data.data());
    } else {
        v.data = QByteArray::fromHex(data.toLatin1());
    }
    return v;
}

// The sections of a key and of every key below it.
QStringList keySections(const QString& file, const QString& key) {
    QStringList found;
    // The backslash keeps "Software\X" from matching its neighbour "Software\XY".
    const QString below = key + QLatin1Char('\\');
    for (const QString& section : IniFile::sections(file))
        if (section.compare(key, Qt::CaseInsensitive) == 0 || section.startsWith(below, Qt::CaseInsensitive))
            found.append(section);
    return found;
}

}  // namespace

Value TextValue(const QString& text, int type) {
    return Value{type, Cp932::encode(text) + '\0'};
}

Value NumberValue(quint32 number) {
    Value v{kNumber32, QByteArray(4, '\0')};
    qToLittleEndian(number, v.data.data());
    return v;
}

Value BinaryValue(const QByteArray& bytes) { return Value{kBinary, bytes}; }

QString RootFilePath(quint32 root) {
    const char* name = root == kCurrentUser    ? "HKCU"
                       : root == kLocalMachine ? "HKLM"
                       : root == kClassesRoot  ? "HKCR"
                                               : nullptr;
    if (!name) return QString();
    return SettingsFolder() + QStringLiteral("registry-") + QLatin1String(name) + QStringLiteral(".ini");
}

bool KeyExists(quint32 root, const QString& path) {
    const QString file = RootFilePath(root);
    const QString key = keyPath(path);
    // A path of nothing but backslashes strips to an empty key, which counts as absent.
    return !file.isEmpty() && !key.isEmpty() && !keySections(file, key).isEmpty();
}

std::optional<Value> ReadValue(quint32 root, const QString& path, const QString& name) {
    const QString file = RootFilePath(root);
    if (file.isEmpty()) return std::nullopt;
    const std::optional<QString> stored = IniFile::read(file, keyPath(path), valueName(name));
    if (!stored) return std::nullopt;
    return decodeValue(*stored);
}

bool WriteValue(quint32 root, const QString& path, const QString& name, const Value& value) {
    const QString file = RootFilePath(root);
    const QString key = keyPath(path);
    // File and key are tested before the folder is made, so a call refused for either leaves no
    // folder behind.
    if (file.isEmpty() || key.isEmpty() || !SettingsFolderMake()) return false;
    return bool(IniFile::write(file, key, valueName(name), encodeValue(value)));
}

}  // namespace RegistryStore

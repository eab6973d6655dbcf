#include "foundation/settings/dtalker_module.h"

#include "foundation/files/program_folder.h"
#include "foundation/settings/registry_names.h"
#include "foundation/text/base_texts.h"
#include "foundation/truth.h"
#include "platform/cp932.h"
#include "platform/registry_store.h"

#include <QFileInfo>
#include <QtEndian>

namespace DTalkerModule {
namespace {

// The buffer a value is read into: a longer value cannot be read.
constexpr qsizetype kReadBufferBytes = 256;

// A value's text read as a number the way the settings readers take it: "&H" and
// hexadecimal digits, or a decimal number at the start; anything else 0.
qint64 numberOfText(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(RegistryNames::kHexPrefix, Qt::CaseInsensitive)) {
        QString digits;
        for (QChar c : t.mid(RegistryNames::kHexPrefix.size())) {
            const char l = c.toLatin1();
            if (!((l >= '0' && l <= '9') || (l >= 'a' && l <= 'f') || (l >= 'A' && l <= 'F'))) break;
            digits += c;
        }
        const qint64 n = digits.toLongLong(&ok, 16);
        return ok ? n : 0;
    }
    qsizetype end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+'))) ++end;
    while (end < t.size() && t[end].isDigit() && t[end].unicode() < 0x80) ++end;
    const qint64 n = t.left(end).toLongLong(&ok);
    return ok ? n : 0;
}

int valueExists(quint32 root, const QString& key, const QString& name) {
    QString text;
    return Truth(RegValueGet(root, key, name, text) != -1);
}

}  // namespace

int RegValueGet(quint32 root, const QString& keyPath, const QString& valueName, QString& out) {
    if (!RegistryStore::KeyExists(root, keyPath)) return -1;
    const auto value = RegistryStore::ReadValue(root, keyPath, valueName);
    if (!value || value->data.size() > kReadBufferBytes) {
        out.clear();
        return -1;
    }
    switch (value->type) {
    case RegistryStore::kText:
    case RegistryStore::kExpandText:
        out = BaseModule::NullCharCut(Cp932::decode(value->data));
        break;
    case RegistryStore::kNumber32:
        if (value->data.size() == 4) {
            const quint32 n = qFromLittleEndian<quint32>(value->data.constData());
            out = RegistryNames::kHexPrefix + QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toUpper();
            break;
        }
        [[fallthrough]];
    default:
        out = RegistryNames::kUnknownType;
        break;
    }
    return value->type;
}

int DTalkerChk() {
    // The voice comes with the reader: where the reader is installed beside
    // the station's programs, the station may speak.
    const QFileInfo reader(CompanionFolder() + RegistryNames::kSpeechReaderProgram);
    return Truth(reader.isFile() && reader.isExecutable());
}

int RasApiChk() {
    return valueExists(RegistryStore::kLocalMachine, RegistryNames::kKnownDllsKey, RegistryNames::kRasApiValue);
}

int MailScanChk() {
    return valueExists(RegistryStore::kLocalMachine, RegistryNames::kMailScanKey, RegistryNames::kMailScanValue);
}

int MailScanOnChk() {
    QString text;
    RegValueGet(RegistryStore::kLocalMachine, RegistryNames::kMailScanKey, RegistryNames::kMailScanValue, text);
    return Truth(numberOfText(text) == 1);
}

}  // namespace DTalkerModule

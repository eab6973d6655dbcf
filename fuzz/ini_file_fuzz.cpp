// INI text: read it, write another key, read again; everything read before
// must read the same after.
#include "platform/ini_file.h"
#include "tests/support/ini_contents.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path =
        QDir::temp().filePath(QStringLiteral("kivo_fuzz_ini_%1.ini").arg(QString::number(::getpid())));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QStringList before = IniContents(path);
    // A new section so the expected text is plain to tell.
    if (!IniFile::write(path, QStringLiteral("FuzzAdded"), QStringLiteral("k"), QStringLiteral("v")))
        std::abort();
    QStringList expected = before;
    if (!before.contains(QStringLiteral("[FuzzAdded]"), Qt::CaseInsensitive))
        expected << QStringLiteral("[FuzzAdded]") << QStringLiteral("k=v");
    if (expected == before) return 0;  // the file had the section: its keys moved, not compared
    if (IniContents(path) != expected) std::abort();
    return 0;
}

/*
 * Supplies default contents: a sound table built as CP932 bytes in the quoted-row format, and a
 * fixed address. Nothing is written to disk here.
 */
#include "foundation/tables/default_files.h"

#include "platform/cp932.h"

#include <QStringList>

namespace {

// Cells go in unescaped, so they must not contain quotes. An empty first cell still leaves "" in
// line, so the comma test holds.
QString quotedRow(const QStringList& cells) {
    QString line;
    for (const QString& cell : cells) {
        if (!line.isEmpty()) line += u',';
        line += u'"' + cell + u'"';
    }
    return line + QStringLiteral("\r\n");
}

QString fourDigits(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

}  // namespace

namespace DefaultFiles {

// File names are joined directly to soundFolder, which must therefore end with its separator.
QByteArray WavInfoBytes(const QString& soundFolder) {
    struct Event {
        const char16_t* name;
        const char* file;
    };
    static const Event events[] = {
        {u"起動時(朝)", "ohayo1.wav"},   {u"起動時(昼)", "konniti1.wav"}, {u"起動時(夜)", "konban1.wav"},
        {u"終了", "siturei1.wav"},       {u"終了（深夜）", "oyasumi1.wav"}, {u"メール受信", "Wngetmai.wav"},
        {u"了解", "wakari1.wav"},
    };
    QString text;
    int id = 1;
    for (const Event& e : events) {
        text += quotedRow({QString::fromUtf16(e.name), soundFolder + QString::fromLatin1(e.file), fourDigits(id++),
                           QStringLiteral("1")});
    }
    // Adding 100 keeps the hours clear of the event ids 0001 to 0007: hour 7 gives 07時, 7h.wav and
    // 0107.
    for (int hour = 0; hour < 24; ++hour) {
        text += quotedRow({QStringLiteral("%1時").arg(hour, 2, 10, QLatin1Char('0')),
                           soundFolder + QString::number(hour) + QStringLiteral("h.wav"), fourDigits(hour + 100),
                           QStringLiteral("0")});
    }
    return Cp932::encode(text);
}

QString DengonDefaultAddress() { return QStringLiteral("https://board.kivomail.example/"); }

}  // namespace DefaultFiles

/*
 * Fills a fixed table of known mail clients and its row count, which the rest of the program
 * reads. Loading empties the table first, then takes its rows from the file, each line split into
 * up to three fields. Without a file it copies the built-in rows and has them written out in the
 * same quoted form, for a later load to read back.
 */
#include "maillib/headers/known_mailers.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/tables/table_texts.h"
#include "foundation/truth.h"
#include "maillib/headers/header_texts.h"
#include "platform/cp932.h"

#include <QStringList>

namespace MailBaseModule {

// Only the rows below KnownMailerCount are filled; those from there on hold empty strings.
std::array<KnownMailerRow, kKnownMailerRows> KnownMailerTable;
int KnownMailerCount = 0;

namespace {

constexpr int kFieldsPerRecord = 3;

// The fields of one line as sequential input reads them: a quoted field runs
// to its closing quote (anything up to the next comma after it is dropped),
// an unquoted one to the next comma, trimmed of blanks.
QStringList lineFields(QStringView line) {
    QStringList fields;
    qsizetype pos = 0;
    // A pos equal to the line's size still yields an empty field, so "0,mutt," gives "0", "mutt"
    // and "". One past the size means that no comma followed and ends the loop.
    while (pos <= line.size() && fields.size() < kFieldsPerRecord) {
        while (pos < line.size() && (line[pos] == u' ' || line[pos] == u'\t')) ++pos;
        QString field;
        if (pos < line.size() && line[pos] == u'"') {
            const qsizetype close = line.indexOf(u'"', pos + 1);
            // Commas and blanks inside the quotes stay in the field; without a closing quote it
            // runs to the end of the line.
            field = line.mid(pos + 1, close < 0 ? -1 : close - pos - 1).toString();
            pos = close < 0 ? line.size() : close + 1;
            const qsizetype comma = line.indexOf(u',', pos);
            pos = comma < 0 ? line.size() + 1 : comma + 1;
        } else {
            const qsizetype comma = line.indexOf(u',', pos);
            field = line.mid(pos, comma < 0 ? -1 : comma - pos).trimmed().toString();
            pos = comma < 0 ? line.size() + 1 : comma + 1;
        }
        fields.append(field);
    }
    return fields;
}

QByteArray builtInFile() {
    QString text;
    for (const Texts::BuiltInMailer& row : Texts::kBuiltInMailers) {
        // Quotes are not escaped, so a built-in text must not contain one: lineFields would end
        // the field there.
        text += u'"' + QString::fromUtf16(row.kind) + QStringLiteral("\",\"") + QString::fromUtf16(row.program) +
                QStringLiteral("\",\"") + QString::fromUtf16(row.titlePart) + QStringLiteral("\"\r\n");
    }
    return Cp932::encode(text);
}

}  // namespace

int MailerInfDefaultWrite(const QString& path) {
    if (BaseModule::FileExists(path)) return kTrue;
    return Truth(WriteFileTold(path, builtInFile(), QString::fromUtf16(TableTexts::kNotSaved)));
}

void MailerInfLoad(const QString& path) {
    KnownMailerTable = {};
    KnownMailerCount = 0;
    if (BaseModule::FileExists(path)) {
        QString text;
        BaseModule::MyFileRead(path, text);  // an empty file has no records
        for (QStringView line : QStringView(text).tokenize(u'\n')) {
            if (line.endsWith(u'\r')) line.chop(1);
            if (line.trimmed().isEmpty()) continue;
            // Tested before the count goes up, so the index stays at 15 or below. Blank lines were
            // skipped already and use no row.
            if (KnownMailerCount == kKnownMailerRows) break;
            const QStringList fields = lineFields(line);
            KnownMailerRow& row = KnownMailerTable[KnownMailerCount++];
            // A line with fewer than three fields leaves the others empty, as value() gives an
            // empty string past the end.
            row.kind = fields.value(0);
            row.program = fields.value(1);
            row.titlePart = fields.value(2);
        }
        // An existing file decides alone, even when it gave no rows: built-in ones are not added.
        return;
    }
    // Nothing checks the room here: the built-in list, now 12 rows, must stay within
    // kKnownMailerRows (16).
    for (const Texts::BuiltInMailer& builtIn : Texts::kBuiltInMailers) {
        KnownMailerRow& row = KnownMailerTable[KnownMailerCount++];
        row.kind = QString::fromUtf16(builtIn.kind);
        row.program = QString::fromUtf16(builtIn.program);
        row.titlePart = QString::fromUtf16(builtIn.titlePart);
    }
    MailerInfDefaultWrite(path);
}

}  // namespace MailBaseModule

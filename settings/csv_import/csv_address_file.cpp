/*
 * Turns the bytes of an exported address file into column names and rows of cells. Read() decodes
 * the whole text, cuts it into records and each record into fields. Quotes matter in both cuts,
 * first for line breaks and then for commas, so Records() leaves them in the text for Fields() to
 * remove.
 */
#include "settings/csv_import/csv_address_file.h"

#include "foundation/text/base_texts.h"
#include "foundation/text/msg_string_text.h"
#include "platform/cp932.h"

namespace {

constexpr char kCsvUtf8Bom[] = "\xEF\xBB\xBF";

QString CsvText(QByteArrayView bytes) {
    // The mark's three bytes are cut off, or they would end up in the first column's name.
    if (bytes.startsWith(QByteArrayView(kCsvUtf8Bom))) return QString::fromUtf8(bytes.sliced(3));
    return Cp932::decode(bytes);
}

}  // namespace

namespace CsvAddressFile {

QStringList Records(const QString& text) {
    QStringList records;
    QString current;
    bool quoted = false;
    bool fieldStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quoted && (c == u'\r' || c == u'\n')) {
            records.append(current);
            current.clear();
            fieldStart = true;
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
            continue;
        }
        current.append(c);
        if (c == u'"') {
            // Only a quote that opens a field starts a quoted stretch; a
            // doubled quote inside one stays inside.
            if (quoted) {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    current.append(text.at(++i));
                } else {
                    quoted = false;
                }
            } else if (fieldStart) {
                quoted = true;
            }
        }
        if (c == u',') {
            // A comma inside quotes opens no field. Blanks and tabs after a real one leave
            // fieldStart set, so in a, "b the quote still opens a quoted field.
            fieldStart = !quoted;
        } else if (c != u' ' && c != u'\t') {
            fieldStart = false;
        }
    }
    // A last record without a line end is kept, while a line end at the end of the text adds no
    // empty record.
    if (!current.isEmpty()) records.append(current);
    return records;
}

QStringList Fields(const QString& record) {
    QStringList fields;
    const QString comma = QStringLiteral(",");
    const QString quote = QStringLiteral("\"");
    int start = 1;
    for (;;) {
        int separatorPos = 0;
        const QString field = BaseModule::QuotedFieldGet(record, start, separatorPos, comma, quote, quote);
        fields.append(MsgString::QuoteCharDel(field));
        // Positions count from 1, so 0 is free to mean that no comma followed and this field was
        // the last.
        if (separatorPos == 0) break;
        start = separatorPos + 1;
    }
    return fields;
}

CsvPreview Read(QByteArrayView bytes) {
    CsvPreview preview;
    const QStringList records = Records(CsvText(bytes));
    int untitled = 0;
    for (qsizetype r = 0; r < records.size(); ++r) {
        QStringList fields = Fields(records[r]);
        if (r == 0) {
            for (const QString& name : fields)
                preview.columns.append(name.isEmpty()
                                           ? QStringLiteral("未ﾀｲﾄﾙ%1").arg(++untitled, 2, 10, QLatin1Char('0'))
                                           : name);
            continue;
        }
        // Surplus cells are cut, but a short record isn't filled up, so a reader has to check its
        // index against the row's own size, as CsvChgForm::cell() does.
        if (fields.size() > preview.columns.size()) fields.resize(preview.columns.size());
        preview.rows.push_back(fields);
    }
    return preview;
}

}  // namespace CsvAddressFile

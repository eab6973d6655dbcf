// An address book another mail program exported as comma-separated text:
// the first record names the columns, every later one is a preview row.
// Shift-JIS, or UTF-8 when the file starts with its byte-order mark.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

struct CsvPreview {
    QStringList columns;             // an empty name becomes "未ﾀｲﾄﾙ01", "未ﾀｲﾄﾙ02" ...
    std::vector<QStringList> rows;   // as many cells as columns at most
};

namespace CsvAddressFile {

// The records of the file's text. A record ends at CR, CR LF or LF, except
// inside a double-quoted field, so that a postal address exported on
// several lines stays one field.
QStringList Records(const QString& text);

// The fields of one record: a comma inside double quotes does not split;
// each field is trimmed of blanks and controls, then loses every double
// quote and backslash.
QStringList Fields(const QString& record);

CsvPreview Read(QByteArrayView bytes);

}  // namespace CsvAddressFile

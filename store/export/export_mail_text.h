// The HTML rendering of a mail's display text, written beside it.
#pragma once

#include <QString>

#include <cstdint>

class Table;

namespace TreeModule {

// Renders textFile (default "WORK/" + msid + ".txt") into htmlFile (default
// "WORK/" + msid + ".htm") with the page template, the user's definition
// (or the default one) and the row's subject, sender and date; only when the
// text file exists and force is -1 or the HTML file is missing. Non-zero
// when the HTML file is there afterwards.
std::int16_t ExportMailText(const Table& table, int row, const QString& msid, const QString& textFile,
                            const QString& htmlFile, int force);

}  // namespace TreeModule

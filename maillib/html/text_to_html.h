// Turns a mail's decoded text into an HTML page (or reflowed plain text):
// lines are joined into paragraphs and broken where the definition's marks
// say, web and mail addresses become links, heading lines become anchors with
// a table of contents. Everything taken from the mail is escaped.
#pragma once

#include <QString>

#include <functional>

#include "maillib/html/html_chg_record.h"
#include "maillib/html/html_info.h"
#include "maillib/html/html_template.h"

namespace HtmlChngeModule {

// Asked between the lines: true once the page is no longer wanted (its
// window closed meanwhile).
using GivenUp = std::function<bool()>;

// Reads record.TextFile (CP932) and converts it with TextToHtmlText. With
// writeFlag non-zero the result is also written to record.HtmlFile. A page
// given up on the way is neither finished nor written.
QString TextToHtml(const HtmlChgRecord& record, int writeFlag, const GivenUp& givenUp = {});

// The conversion of a text already read: in HTML mode the page assembled
// from the template parts, in text mode the reflowed body alone. Yields to
// pending events once per line; given up, it ends there with nothing.
QString TextToHtmlText(const HtmlChgRecord& record, const QString& text, const GivenUp& givenUp = {});

// Writes the result (CP932, followed by CR LF) in place of the file. False
// when it could not be written; the family is then told (once, with the
// cause), since the page they asked for does not show.
bool HtmlFileWrite(const QString& path, const QString& result);

// The line that starts at pos in a text split at CR LF; pos moves past its
// CR LF, or to -1 after the last line. A text ending in CR LF has a last
// empty line; an empty text has none (pos starts at -1 then).
QString LineNext(const QString& text, qsizetype& pos);

// The text without blanks, "　" and TAB at its end.
QString BlankRightTrim(const QString& text);
// The text without blanks, "　" and TAB at its start, but keeping at least
// one character.
QString BlankLeftTrim(const QString& text);

// The character equals one of the first count marks. An empty character
// (from an empty line) matches only an empty mark.
bool MarkMatch(const QString& character, const QString* marks, int count);

// The character belongs to one of the numbering series turned on.
bool SeriesMatch(const QString& character, const SeriesFlags& series);

// The last length characters of the text are one and the same character.
bool RuleLineChk(const QString& text, int length);

}  // namespace HtmlChngeModule

// The definition text (HTMLInfo) that tells the renderer which characters
// start, end and head paragraphs: four sections separated by "+", the first
// three of one-character codes, the last four switches and a rule length.
#pragma once

#include <QString>

#include "maillib/html/html_chg_record.h"

namespace HtmlChngeModule {

// The station's default definition (47 characters).
QString DefaultHTMLInfo();

// Decodes one code character. Returns the numbering series 1..5 it turns on,
// or 0 for a plain mark; mark and description are set for every known code
// and left as they were for any other character.
int ChkMojiGet(QChar code, QString& mark, QString& description);

// Parses record.HTMLInfo into the mark lists, series flags, switches and
// rule length. A section whose closing "+" is missing is empty; without a
// third "+" the switches are off and the rule length is 0. Unknown code
// characters are skipped.
void HTMLInfoSet(HtmlChgRecord& record);

}  // namespace HtmlChngeModule

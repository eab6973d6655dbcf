// Search inside a shown mail text and the search history of a search box: the
// widget side of text/search_text.h. Positions are 1-based.
#pragma once

#include "foundation/text/search_text.h"

#include <QString>

class QComboBox;
class QTextEdit;

namespace FindModule {

// Looks for text from start (wrapping to the beginning), selects the match
// and marks it red, bold and underlined. Returns where the next search
// starts (just after the match, 1 past the end), or 0 when the text does not
// occur (the control is left as it was).
int FindInText(QTextEdit* textControl, const QString& text, int start, int options);

// Puts text at the top of the history (an entry equal but for case goes) and
// into the edit field.
void FindHistoryAdd(QComboBox* combo, const QString& text);

// Fills the history from its saved form: up to ten non-empty parts between ";".
void FindHistoryLoad(QComboBox* combo, const QString& savedText);

// The saved form: the first ten entries, each followed by separator.
QString FindHistoryJoin(const QComboBox* combo, const QString& separator);

// The history of a window in the settings store (application "Ostrel",
// section the window's name), read when the window loads and written when it
// unloads.
void FindHistoryRestore(QComboBox* combo, const QString& windowName);
void FindHistoryStore(const QComboBox* combo, const QString& windowName);

}  // namespace FindModule

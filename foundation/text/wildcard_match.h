// The wildcard and containment tests with which tables, address lists and
// spam lists are matched.
#pragma once

#include <QString>
#include <QStringView>

namespace AllDEF {

// Whole text against whole pattern: "?" one character, "*" any run, "#" one
// digit, "[list]" / "[!list]" one character in / not in the list (ranges
// "a-z"), anything else itself, case-sensitive. *malformed is set (and the
// result is false) for a pattern with an unclosed "[".
bool WildcardMatch(QStringView text, QStringView pattern, bool* malformed = nullptr);

// True when a equals b, else when a looks like a pattern ("[" and "]", or "?"
// or "*") whether b matches a, else whether a matches b. A malformed pattern
// counts as no match.
bool WildCardCompare(const QString& a, const QString& b);

// For values taken from outside (a mail's headers): only the stored cell may
// be a pattern; the value is compared as it is, so "*" or "?" in it matches
// no cell without a pattern.
bool StoredPatternCompare(const QString& cell, const QString& value);

// Either text empty: true only when both are. Otherwise whether the shorter
// occurs in the longer (a in b at equal length), ignoring case.
bool TextContainChk(const QString& a, const QString& b);

}  // namespace AllDEF

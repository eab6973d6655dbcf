// The plain-text printout without a printer: the framed title, the page
// header and where each line goes. Heights are in the printer's units.
#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace PrintLayout {

// Blanks before every printed line.
constexpr int kIndent = 8;

// n "=", CR LF, the title, CR LF, n "=", CR LF, CR LF (n below 0 counts 0).
QString TitleText(const QString& title, int n);

// The header line: "日付　：" date "　ページ　：　" page.
QString HeaderText(const QString& dateText, int page);

// The time as the header shows it, "yyyy/mm/dd hh:mm".
QString DateText(const QDateTime& time);

// Lines on a page: page height / line height − 5, rounded.
int LinesPerPage(double pageHeight, double lineHeight);

// How many lines a printed line takes: (height + h − 1) / h, both rounded to
// whole units first; at least 1.
int LineUnits(double printedHeight, double lineHeight);

struct PrintStep {
    enum Kind { NewPage, Header, Line };
    Kind kind;
    int page;       // for Header
    int lineIndex;  // for Line
};

// The steps of one copy of the printout of lines whose heights (in lines)
// are given: a page ends when the count of lines reaches linesPerPage; lines
// of pages before fromPage are left out, printing ends after page toPage;
// before the first printed line of a page the header is printed and the
// line's height counted once more.
std::vector<PrintStep> CopyPlan(const std::vector<int>& lineUnits, int linesPerPage, int fromPage,
                                int toPage);

}  // namespace PrintLayout

/*
 * Computes the printout as strings, numbers and a list of steps, without touching a printer. Line
 * heights become whole units, and CopyPlan walks these units once to decide where pages, headers
 * and lines fall.
 */
#include "foundation/text/print_layout.h"

#include <algorithm>
#include <cmath>

namespace PrintLayout {

QString TitleText(const QString& title, int n) {
    const QString rule = QString(std::max(n, 0), QLatin1Char('='));
    return rule + QStringLiteral("\r\n") + title + QStringLiteral("\r\n") + rule + QStringLiteral("\r\n\r\n");
}

QString HeaderText(const QString& dateText, int page) {
    return QStringLiteral("日付　：") + dateText + QStringLiteral("　ページ　：　") + QString::number(page);
}

QString DateText(const QDateTime& time) { return time.toString(QStringLiteral("yyyy/MM/dd hh:mm")); }

int LinesPerPage(double pageHeight, double lineHeight) {
    // Keeps the division below from running with a zero height.
    if (lineHeight <= 0) return 1;
    return int(std::lround(pageHeight / lineHeight - 5));
}

// Rounds up to whole lines: a height of 25 with a line height of 12 gives (25 + 11) / 12 = 3. The
// divisor is held at 1 or more.
int LineUnits(double printedHeight, double lineHeight) {
    const long h = std::max(1L, std::lround(lineHeight));
    const long height = std::lround(printedHeight);
    return int(std::max(1L, (height + h - 1) / h));
}

// With three lines of 1 unit and linesPerPage 3, the first line counts 2 because of its header,
// the second reaches 3 and opens page 2.
std::vector<PrintStep> CopyPlan(const std::vector<int>& lineUnits, int linesPerPage, int fromPage,
                                int toPage) {
    std::vector<PrintStep> steps;
    int page = 1;
    bool headerDue = true;
    int count = 0;
    for (std::size_t i = 0; i < lineUnits.size(); ++i) {
        const int units = lineUnits[i];
        count += units;
        if (count >= linesPerPage) {
            ++page;
            // No sheet is started for the page after the last one printed.
            if (page > toPage) break;
            // The first printed page gets no NewPage step, even when earlier pages were skipped.
            if (page > fromPage) steps.push_back({PrintStep::NewPage, page, -1});
            headerDue = true;
            count = 0;
        }
        // Skipped lines are left out only after counting, so page numbers stay those of the full
        // printout.
        if (page < fromPage) continue;
        if (headerDue) {
            steps.push_back({PrintStep::Header, page, -1});
            headerDue = false;
            count += units;
        }
        steps.push_back({PrintStep::Line, page, int(i)});
    }
    return steps;
}

}  // namespace PrintLayout

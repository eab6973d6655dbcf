/*
 * Prints plain text in two passes: every line is first measured on the printer with its wrapping,
 * then drawn by following the steps PrintLayout::CopyPlan derives from those measurements.
 * PrintDialogShow and the TextPrint that takes no printer check that one exists before creating
 * it, and both go through TextPrintTold, which reports a failure. The TextPrint that draws reports
 * only by its result. Measuring and drawing must share font, indent, width and wrap option, or the
 * lines would not fit the heights reserved for them.
 */
#include "foundation/ui/text_print.h"

#include "foundation/text/print_layout.h"
#include "foundation/ui/msg_box_texts.h"
#include "foundation/ui/msg_out_module.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>
#include <QTextOption>

#include <algorithm>
#include <limits>

namespace CommonModule {

namespace {

constexpr int kPrintPoints = 10;

QFont printFont() {
    QFont font;
    // The station's font where it is installed, else the IPA Gothic of Debian.
    font.setFamilies({MsgBoxTexts::kFontFamily, QStringLiteral("IPAGothic")});
    // A size in points lets metrics taken against the printer follow its resolution.
    font.setPointSize(kPrintPoints);
    return font;
}

// Long lines wrap at the page edge, Japanese text anywhere.
QTextOption wrapOption() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Only a carriage return with line feed separates lines. The empty piece after a final separator
// is dropped, once: "a", a separator, "b" and a separator give two lines, a further separator adds
// a blank one, and an empty text gives none.
QStringList linesOf(const QString& text) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// False, after telling the family, when the machine has no printer.
bool printerTold() {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) return true;
    MsgOutModule::MsgOk(kNoPrinterText, MsgIcon::kCaution, 0, MsgMode::kModal);
    return false;
}

}  // namespace

void PrintDialogShow(QWidget* ownerWindow, const QString& text) {
    if (!printerTold()) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, ownerWindow);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted) return;
    // The dialog offers no page range, so 1 to 9999 stands for the whole text. One pass is drawn
    // here, as the printer object carries the settings chosen in the dialog.
    TextPrintTold(printer, text, 1, 9999, 1);
}

QString PrintTitleMake(const QString& title) {
    QPrinter printer(QPrinter::HighResolution);
    return PrintTitleMake(printer, title);
}

QString PrintTitleMake(QPrinter& printer, const QString& title) {
    const QFontMetricsF metrics(printFont(), &printer);
    const double rule = metrics.horizontalAdvance(QLatin1Char('='));
    // For example, a page 4800 units wide with "=" 60 units wide holds 80 of them, and n is 72. A
    // width of zero would otherwise be divided by.
    const int n = rule > 0 ? int(printer.width() / rule) - 8 : 0;
    return PrintLayout::TitleText(title, n);
}

bool TextPrint(const QString& text, int fromPage, int toPage, int copies) {
    if (!printerTold()) return false;
    QPrinter printer(QPrinter::HighResolution);
    return TextPrintTold(printer, text, fromPage, toPage, copies);
}

bool TextPrintTold(QPrinter& printer, const QString& text, int fromPage, int toPage, int copies) {
    if (TextPrint(printer, text, fromPage, toPage, copies)) return true;
    MsgOutModule::MsgOk(kPrintFailedText, MsgIcon::kCaution, 0, MsgMode::kModal);
    return false;
}

bool TextPrint(QPrinter& printer, const QString& text, int fromPage, int toPage, int copies) {
    QPainter painter;
    // Nothing has been drawn when this fails, so there is no document to close.
    if (!painter.begin(&printer)) return false;
    painter.setFont(printFont());
    const QFontMetricsF metrics(painter.font(), &printer);
    // The height of one line of text ("W").
    const double h = std::max(1.0, metrics.height());
    const double width = printer.width();
    const int linesPerPage = PrintLayout::LinesPerPage(printer.height(), h);
    const QString dateText = PrintLayout::DateText(QDateTime::currentDateTime());
    const QString indent(PrintLayout::kIndent, QLatin1Char(' '));
    const QTextOption wrap = wrapOption();

    const QStringList lines = linesOf(text);
    std::vector<int> units;
    std::vector<double> heights;
    units.reserve(lines.size());
    heights.reserve(lines.size());
    for (const QString& line : lines) {
        // The practically unlimited height lets the box grow to the full wrapped height of the
        // line at the page width.
        const QRectF box = painter.boundingRect(QRectF(0, 0, width, std::numeric_limits<int>::max()),
                                                indent + line, wrap);
        // The drawing height is at least one text line, so a line that measures less still moves y
        // down. Both vectors keep the order of the lines, since a step's lineIndex is used for the
        // heights and the texts alike.
        heights.push_back(std::max(box.height(), h));
        units.push_back(PrintLayout::LineUnits(box.height(), h));
    }

    // Once a page change fails, this ends both loops, and control still reaches painter.end().
    bool ok = true;
    for (int copy = 1; copy <= copies && ok; ++copy) {
        // One document for all copies: a second begin() would start the
        // output over.
        if (copy > 1) ok = printer.newPage();
        double y = 0;
        for (const PrintLayout::PrintStep& step :
             PrintLayout::CopyPlan(units, linesPerPage, fromPage, toPage)) {
            if (!ok) break;
            switch (step.kind) {
            case PrintLayout::PrintStep::NewPage:
                ok = printer.newPage();
                y = 0;
                break;
            case PrintLayout::PrintStep::Header:
                // Four line heights are left above the header. Starting from y 0 with h 100, the
                // header fills 400 to 500 and the text goes on at 500. Drawing at a point takes
                // the baseline, hence the ascent.
                y += 4 * h;
                painter.drawText(QPointF(0, y + metrics.ascent()),
                                 indent + PrintLayout::HeaderText(dateText, step.page));
                y += h;
                break;
            case PrintLayout::PrintStep::Line: {
                const double lineHeight = heights[std::size_t(step.lineIndex)];
                painter.drawText(QRectF(0, y, width, lineHeight), indent + lines[step.lineIndex], wrap);
                y += lineHeight;
                break;
            }
            }
        }
    }
    // end() stands first so that the document is closed even when ok is already false.
    return painter.end() && ok;
}

}  // namespace CommonModule

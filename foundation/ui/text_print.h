// The plain-text printout: a page header with the date and page number on
// every page, lines indented by eight blanks and wrapped at the page edge.
#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace CommonModule {

// Shows the print dialog (no selection, no page range, no printing to a
// file) and prints the text on the printer chosen there.
void PrintDialogShow(QWidget* ownerWindow, const QString& text);

// The title framed by two lines of "=" as wide as the printer's page, less
// eight, and an empty line.
QString PrintTitleMake(const QString& title);
QString PrintTitleMake(QPrinter& printer, const QString& title);

// Four CR LF.
QString PrintGapText();

// Prints pages fromPage to toPage of the text, copies times, on the default
// printer, or on the given one. Printer errors end the printout quietly
// (false).
bool TextPrint(const QString& text, int fromPage, int toPage, int copies);
bool TextPrint(QPrinter& printer, const QString& text, int fromPage, int toPage, int copies);

}  // namespace CommonModule

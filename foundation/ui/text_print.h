// The plain-text printout: a page header with the date and page number on
// every page, lines indented by eight blanks and wrapped at the page edge.
#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace CommonModule {

// What the family is told when nothing could be printed.
inline const QString kNoPrinterText =
    QStringLiteral("プリンタが見つかりません。\nプリンタを接続・設定してから印刷してください。");
inline const QString kPrintFailedText = QStringLiteral("印刷できませんでした。\nプリンタの状態を確認してください。");

// Shows the print dialog (no selection, no page range, no printing to a
// file) and prints the text on the printer chosen there; says so when the
// machine has no printer or the printout fails.
void PrintDialogShow(QWidget* ownerWindow, const QString& text);

// The title framed by two lines of "=" as wide as the printer's page, less
// eight, and an empty line.
QString PrintTitleMake(const QString& title);
QString PrintTitleMake(QPrinter& printer, const QString& title);

// Prints pages fromPage to toPage of the text, copies times, on the default
// printer (saying so when there is none or the printout fails), or on the
// given one (printer errors end the printout quietly: false).
bool TextPrint(const QString& text, int fromPage, int toPage, int copies);
bool TextPrint(QPrinter& printer, const QString& text, int fromPage, int toPage, int copies);
// TextPrint on the given printer, saying so when it fails.
bool TextPrintTold(QPrinter& printer, const QString& text, int fromPage, int toPage, int copies);

}  // namespace CommonModule

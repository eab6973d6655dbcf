/*
 * Builds and splits the TAB-separated rows of address lists, and fills, selects and scrolls the
 * list boxes that show them. Filling a box takes the addresses off a list one by one and pads name
 * and address into columns; splitting a row undoes that layout. Callers count rows from 0 while
 * the table counts from 1, so the conversion happens here.
 */
#include "maillib/headers/list_columns.h"

#include "foundation/text/base_texts.h"
#include "foundation/text/mail_address.h"
#include "foundation/tables/list_box.h"
#include "foundation/tables/table.h"
#include "foundation/truth.h"
#include "platform/cp932.h"

#include <algorithm>

namespace MailBaseModule {

namespace {

constexpr int kColumnMargin = 7;
constexpr int kRowsAbove = 5;
constexpr int kNameWidth = 36;
constexpr int kAddressWidth = 38;

// The blanks that pad text to width bytes (as the list file stores it).
qsizetype blanksAfter(QStringView text, int width) {
    // Widths count CP932 bytes, where a kanji takes two: a name of five kanji at width 36 gets 36
    // - 10 - 7 = 19 blanks. Text of 29 bytes or more gets none, and the TAB alone parts the
    // columns.
    return qMax<qsizetype>(width - Cp932::encodedSize(text) - kColumnMargin, 0);
}

QString trimmed(QStringView text) { return BaseModule::TrimChars(text.toString(), 0); }

}  // namespace

QString TabColumnTextGet(QStringView a, QStringView b, QStringView c, int width1, int width2) {
    const qsizetype blanksA = blanksAfter(a, width1), blanksB = blanksAfter(b, width2);
    // Written in place: long lists make thousands of these lines.
    QString line(a.size() + blanksA + b.size() + blanksB + c.size() + 2, Qt::Uninitialized);
    // The line starts uninitialized, so the pieces written must add up to exactly the size above;
    // its last 2 stands for the two TABs.
    QChar* at = line.data();
    const auto put = [&at](QStringView text, qsizetype blanks) {
        at = std::copy(text.begin(), text.end(), at);
        at = std::fill_n(at, blanks, QChar(u' '));
        *at++ = QChar(u'\t');
    };
    put(a, blanksA);
    put(b, blanksB);
    std::copy(c.begin(), c.end(), at);
    return line;
}

void TabColumnTextSplit(const QString& row, QString& a, QString& b, QString& c) {
    const qsizetype first = row.indexOf(u'\t');
    if (first < 0) {
        a = trimmed(row);
        // Cleared so that the caller's earlier texts do not survive a row without TABs.
        b.clear();
        c.clear();
        return;
    }
    a = trimmed(QStringView(row).left(first));
    // The search for the second TAB starts two characters after the first.
    const qsizetype second = row.indexOf(u'\t', first + 2);
    if (second < 0) {
        b = trimmed(QStringView(row).mid(first + 1));
        c.clear();
    } else {
        b = trimmed(QStringView(row).mid(first + 1, second - first - 1));
        c = trimmed(QStringView(row).mid(second + 1));
    }
}

int ListTopIndexGet(int index, int topIndex) {
    // Index 12 with top 3 is 9 rows down, so the top becomes 7 and the row stands sixth. Index 6
    // with top 3 is near enough, and a top below 5 goes back to 0.
    if (index - topIndex > kRowsAbove) return index - kRowsAbove;
    if (topIndex < kRowsAbove) return 0;
    return topIndex;
}

void ListIndexShow(Table& listBox, int index) {
    if (index < 0 || index >= listBox.rowCount()) return;
    // Earlier selections are taken off first, which leaves the new row as the only selected one.
    for (int row = 1; row <= listBox.rowCount(); ++row)
        if (listBox.isSelected(row)) listBox.setSelected(row, false);
    listBox.setSelected(index + 1, true);
    const int top = qMax(listBox.scrolledTo() - 1, 0);
    const int newTop = ListTopIndexGet(index, top);
    if (newTop != top) listBox.scrollTo(newTop + 1);
}

int AddressListBoxSet(Table& listBox, const QString& list) {
    const QString separator = QStringLiteral(",");
    listBox.clearRows();
    // The count fixes the number of rows, so an element without name or address still gets its row
    // and the result matches the rows added.
    const int count = AllDEF::AddressCountGet(list, separator);
    QString rest = list;
    for (int i = 0; i < count; ++i) {
        QString element, members;
        rest = AllDEF::AddressListNext(std::move(rest), element, members, separator);
        listBox.addRow(TabColumnTextGet(AllDEF::AddressNameGet(element), AllDEF::MailAddressGet(element, kFalse),
                                        QString(), kNameWidth, kAddressWidth));
    }
    return count;
}

void ListUniqueAdd(ListBox& listBox, const QString& text) {
    if (listBox.findPrefix(text) < 0) listBox.addItem(text);
}

}  // namespace MailBaseModule

#include "foundation/tables/list_box.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/tables/table_busy.h"
#include "foundation/tables/table_texts.h"
#include "foundation/text/msg_string_text.h"
#include "platform/cp932.h"

#include <algorithm>
#include <cstring>

int ListBox::addItem(const QString& text, std::int32_t itemData) {
    entries_.append({text, itemData});
    return count() - 1;
}

QString ListBox::text(int index) const {
    return index >= 0 && index < count() ? entries_[index].text : QString();
}

std::int32_t ListBox::itemData(int index) const {
    return index >= 0 && index < count() ? entries_[index].itemData : 0;
}

int ListBox::findPrefix(const QString& text) const {
    for (int i = 0; i < count(); ++i) {
        if (entries_[i].text.startsWith(text, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

namespace {

// The quote, CR, LF and apostrophe bytes never stand inside a CP932 character
// (no trail byte is below 0x40), so a list file is split on its bytes.
const char* quoteIn(const char* from, const char* end) {
    return static_cast<const char*>(std::memchr(from, '"', std::size_t(end - from)));
}

// The next pair of quotes at or after from, before end: the cell between them.
bool nextPair(const char*& from, const char* end, QByteArrayView& cell) {
    const char* open = quoteIn(from, end);
    if (!open) return false;
    const char* close = quoteIn(open + 1, end);
    if (!close) return false;
    cell = QByteArrayView(open + 1, close - open - 1);
    from = close + 1;
    return true;
}

// A cell's text, its apostrophes read back as double quotes.
QString cellText(QByteArrayView cell) {
    const QString text = Cp932::decode(cell);
    return cell.contains('\'') ? MsgString::DQuoteRestore(text, u'\'') : text;
}

// A number cell as QString::toInt reads its trimmed text (0 when none).
std::int32_t cellNumber(QByteArrayView cell) {
    // Plain digits, the usual case, are read here; anything else as text.
    const bool negative = !cell.isEmpty() && cell.front() == '-';
    const QByteArrayView digits = negative ? cell.sliced(1) : cell;
    if (!digits.isEmpty() && digits.size() <= 9 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::int32_t value = 0;
        for (const char c : digits) value = value * 10 + (c - '0');
        return negative ? -value : value;
    }
    return Cp932::decode(cell).trimmed().toInt();
}

}  // namespace

namespace AllDEF {

bool ListBoxFileSave(const ListBox& listBox, const QString& path) {
    TableBusyGuard busy;
    QString text;
    for (int i = 0; i < listBox.count(); ++i) {
        text += u'"' + MsgString::DQuoteChg(listBox.text(i), u'\'') + QStringLiteral("\",\"") +
                QString::number(listBox.itemData(i)) + QStringLiteral("\"\r\n");
    }
    // Told as a failed table save is: once, with its cause.
    return WriteFileTold(path, Cp932::encode(text), QString::fromUtf16(TableTexts::kNotSaved));
}

void ListFileEntries(QByteArrayView bytes, const ListFileEntryTake& take) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at < end) {
        // A line ends at CR LF only; a lone CR or LF stays inside it.
        const char* lineEnd = at;
        for (;;) {
            lineEnd = static_cast<const char*>(std::memchr(lineEnd, '\r', std::size_t(end - lineEnd)));
            if (!lineEnd || (lineEnd + 1 < end && lineEnd[1] == '\n')) break;
            ++lineEnd;
        }
        if (!lineEnd) lineEnd = end;
        const char* from = at;
        QByteArrayView text, number;
        if (nextPair(from, lineEnd, text))
            take(cellText(text), nextPair(from, lineEnd, number) ? cellNumber(number) : 0);
        if (lineEnd == end) break;
        at = lineEnd + 2;
    }
}

bool ListFileRead(const QString& path, const ListFileEntryTake& take) {
    if (!BaseModule::FileExists(path)) return false;
    TableBusyGuard busy;
    QByteArray bytes;
    if (!BaseModule::MyFileRead(path, bytes)) return false;
    ListFileEntries(bytes, take);
    return true;
}

void ListBoxFileLoad(ListBox& listBox, const QString& path) {
    ListFileRead(path, [&listBox](QString text, std::int32_t itemData) { listBox.addItem(text, itemData); });
}

}  // namespace AllDEF

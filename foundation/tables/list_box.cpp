#include "foundation/tables/list_box.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/table_busy.h"
#include "foundation/text/msg_string_text.h"
#include "platform/cp932.h"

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

void ListBox::setItemData(int index, std::int32_t value) {
    if (index >= 0 && index < count()) entries_[index].itemData = value;
}

int ListBox::findPrefix(const QString& text) const {
    for (int i = 0; i < count(); ++i) {
        if (entries_[i].text.startsWith(text, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

namespace {

// The text between the pair-th pair of double quotes (1-based), if any.
bool quotedPair(const QString& line, int pair, QString& out) {
    qsizetype at = 0;
    for (int k = 1;; ++k) {
        const qsizetype open = line.indexOf(u'"', at);
        if (open < 0) return false;
        const qsizetype close = line.indexOf(u'"', open + 1);
        if (close < 0) return false;
        if (k == pair) {
            out = line.mid(open + 1, close - open - 1);
            return true;
        }
        at = close + 1;
    }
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
    return BaseModule::MyFileWrite(path, Cp932::encode(text)) != 0;
}

void ListBoxFileLoad(ListBox& listBox, const QString& path) {
    if (!BaseModule::FileExists(path)) return;
    TableBusyGuard busy;
    QByteArray bytes;
    if (!BaseModule::MyFileRead(path, bytes)) return;
    const QStringList lines = Cp932::decode(bytes).split(QStringLiteral("\r\n"));
    for (const QString& line : lines) {
        QString text;
        if (!quotedPair(line, 1, text)) continue;
        QString number;
        std::int32_t itemData = 0;
        if (quotedPair(line, 2, number)) itemData = number.trimmed().toInt();
        listBox.addItem(MsgString::DQuoteRestore(text, u'\''), itemData);
    }
}

}  // namespace AllDEF

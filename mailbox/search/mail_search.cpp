#include "mailbox/search/mail_search.h"

#include "foundation/files/base_files.h"
#include "foundation/files/plain_file_name.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/pattern_match.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/companions/record_senders.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/msg_string.h"
#include "platform/cp932.h"
#include "platform/my_file_data.h"
#include "store/tree/node_keys.h"

#include <algorithm>

namespace MailSearch {

namespace {

constexpr char kEsc = '\x1b';
const QString kFindOutList = QStringLiteral("FindOutList.inf");

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool HasWildcard(const QString& text) { return text.contains(u'*') || text.contains(u'?'); }

}  // namespace

bool IsMailList(int nodeKind) {
    return IsOwnMailList(nodeKind) || nodeKind == NodeKinds::kPostPetBox || nodeKind == NodeKinds::kOutlookBox ||
           nodeKind == NodeKinds::kOutMail;
}

bool IsOwnMailList(int nodeKind) {
    switch (nodeKind) {
    case NodeKinds::kHolder:
    case NodeKinds::kPacked:
    case NodeKinds::kDeleted:
    case NodeKinds::kUntreated:
    case NodeKinds::kByUser:
    case NodeKinds::kByAccount:
    case NodeKinds::kByMailer: return true;
    default: return false;
    }
}

QList<Target> Targets(int nodeKind, const Table& list) {
    QList<Target> targets;
    if (IsMailList(nodeKind) || nodeKind == NodeKinds::kMemo) {
        targets.append({QStringLiteral("メール本文"), kBodyItem});
        targets.append({QStringLiteral("表示中メール"), kShownMailItem});
    }
    targets.append({QStringLiteral("ツリー"), kTreeItem});
    // Headers count from 1 and header n describes cell n - 1: the item is the cell.
    std::vector<int> headers(size_t(list.columnCount()));
    for (int i = 0; i < list.columnCount(); ++i) headers[size_t(i)] = i + 1;
    std::stable_sort(headers.begin(), headers.end(),
                     [&list](int a, int b) { return list.columnPosition(a) < list.columnPosition(b); });
    for (int header : headers) targets.append({list.columnText(header), header - 1});
    return targets;
}

int ChoiceAfterRebuild(const QList<Target>& targets, const QString& keptText, int keptPosition) {
    if (!keptText.isEmpty())
        for (int i = 0; i < targets.size(); ++i)
            if (targets[i].item >= 0 && targets[i].text == keptText) return i;
    if (keptPosition >= 0 && keptPosition < targets.size()) return keptPosition;
    return 0;
}

QByteArray SearchTextJis(const QString& text) {
    QByteArray jis = MsgString::JisTextChgBytes(text);
    if (jis.startsWith(kEsc)) jis.remove(0, 3);
    if (jis.size() > 2 && jis.at(jis.size() - 3) == kEsc) jis.chop(3);
    return jis;
}

bool MailTextRead(const QString& msid, QByteArray& text) {
    if (!PlainFileName::IsMailId(msid)) return false;
    // The first box that holds the file, in the order of the boxes; each box
    // is tried by opening the file there, the one question a search asks.
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
        if (box != MailBoxes::kPacked) {
            if (ReadMyFileTail(MailBoxPath(box) + msid, text, 0, 0)) return true;
            continue;
        }
        const QString archive = MailBoxPath(box) + msid + QStringLiteral(".lzh");
        if (!BaseModule::FileExists(archive)) continue;
        const QString unpacked = WorkFolder() + msid;
        if (!BaseModule::FileExists(unpacked)) {
            MailEasyOutModule::UnlhaCursorSet(0);
            if (MailEasyOutModule::LzhExtract(0, archive, WorkFolder(), 0, QStringLiteral(".lzh")) != -1) return false;
        }
        return ReadMyFileTail(unpacked, text, 0, 0);
    }
    return false;
}

BodyPattern::BodyPattern(const QString& text) {
    if (HasWildcard(text)) {
        wildcard_ = QString::fromLatin1(SearchTextJis(text));
        return;
    }
    std::vector<QByteArray> seen;
    for (QByteArray form : {SearchTextJis(text), Cp932::encode(text), text.toUtf8()}) {
        if (form.isEmpty() || std::find(seen.begin(), seen.end(), form) != seen.end()) continue;
        seen.push_back(form);
        forms_.emplace_back(form);
    }
}

BodyPattern::FoldedForm::FoldedForm(const QByteArray& needle) : needle_(needle) {
    for (char& c : needle_) c = AsciiLower(c);
    const qsizetype last = needle_.size() - 1;
    skip_.fill(needle_.size());
    for (qsizetype i = 0; i < last; ++i) {
        const auto c = static_cast<unsigned char>(needle_[i]);
        skip_[c] = last - i;
        if (c >= 'a' && c <= 'z') skip_[c - 'a' + 'A'] = last - i;
    }
}

// Horspool's search with ASCII letters folded.
bool BodyPattern::FoldedForm::foundIn(const QByteArray& haystack) const {
    const qsizetype m = needle_.size();
    const char* text = haystack.constData();
    const char* needle = needle_.constData();
    for (qsizetype at = 0; at + m <= haystack.size();) {
        const char lastByte = text[at + m - 1];
        if (AsciiLower(lastByte) == needle[m - 1]) {
            qsizetype i = m - 2;
            while (i >= 0 && AsciiLower(text[at + i]) == needle[i]) --i;
            if (i < 0) return true;
        }
        at += skip_[static_cast<unsigned char>(lastByte)];
    }
    return false;
}

bool BodyPattern::matches(const QByteArray& mail) const {
    if (!wildcard_.isEmpty()) return AllDEF::PatternMatchChk(QString::fromLatin1(mail), wildcard_) != 0;
    return std::any_of(forms_.begin(), forms_.end(), [&mail](const FoldedForm& form) { return form.foundIn(mail); });
}

int ListSearch(const Table& list, const QString& text, int item, int direction, int& position, Table* hits,
               const ListSearchLinks& links) {
    const int rows = list.rowCount();
    const BodyPattern body(item == kBodyItem ? text : QString());
    int found = 0;
    QByteArray mail;
    for (int step = 0; step < rows; ++step) {
        if (links.stopAsked && links.stopAsked()) break;
        position += direction;
        if (position > rows) position = 1;
        if (position < 1) position = rows;
        bool match = false;
        if (item == kBodyItem) {
            match = MailTextRead(list.cell(position, MailRow::kMessageId), mail) && body.matches(mail);
        } else {
            match = AllDEF::PatternMatchChk(list.cell(position, item), text) != 0;
        }
        if (!match) continue;
        if (!hits) return position;
        LVModule::CopyRow(*hits, list, position, 0, -1);
        ++found;
        if (links.hitCounted) links.hitCounted(found);
    }
    return found;
}

QString FindOutListPath() { return WorkFolder() + kFindOutList; }

bool HitsPublish(const Table& hits, const QString& text) {
    if (hits.rowCount() == 0) return false;
    if (!LVBaseModule::SaveTableFile(hits, FindOutListPath(), -1, -1)) return false;
    ProxyModule::PopUpReq(WorkFolder(), FindOutListPath(), -1, QStringLiteral("検索結果〔") + text + u'〕');
    return true;
}

}  // namespace MailSearch

#include "mailbox/search/mail_search.h"

#include "entities/mailfiles/mail_file_path.h"
#include "foundation/files/base_files.h"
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
#include "maillib/rows/mail_folder_find.h"
#include "platform/cp932.h"
#include "store/tree/node_keys.h"

#include <QFile>

#include <algorithm>
#include <functional>

namespace MailSearch {

namespace {

constexpr char kEsc = '\x1b';
constexpr int kNotFound = 7;
const QString kFindOutList = QStringLiteral("FindOutList.inf");

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool ContainsFolded(const QByteArray& haystack, const QByteArray& needle) {
    const std::boyer_moore_horspool_searcher searcher(
        needle.begin(), needle.end(), [](char c) { return std::hash<char>()(AsciiLower(c)); },
        [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
    return std::search(haystack.begin(), haystack.end(), searcher) != haystack.end();
}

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
    std::vector<int> columns(size_t(list.columnCount()));
    for (int i = 0; i < list.columnCount(); ++i) columns[size_t(i)] = i;
    std::stable_sort(columns.begin(), columns.end(),
                     [&list](int a, int b) { return list.columnPosition(a) < list.columnPosition(b); });
    for (int column : columns) targets.append({list.columnText(column), column});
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
    if (LVBaseModule::FindMailFolder(msid, 0, 0) == kNotFound) return false;
    int box = kNotFound;
    QString path = MailModule::MailFilePathGet(msid, box);
    if (path.isEmpty()) return false;
    if (box == MailBoxes::kPacked) {
        if (!path.endsWith(QStringLiteral(".lzh"))) return false;
        const QString unpacked = WorkFolder() + msid;
        if (!BaseModule::FileExists(unpacked)) {
            MailEasyOutModule::UnlhaCursorSet(0);
            if (MailEasyOutModule::LzhExtract(0, path, WorkFolder(), 0, QStringLiteral(".lzh")) != -1) return false;
        }
        path = unpacked;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    text = file.readAll();
    return true;
}

BodyPattern::BodyPattern(const QString& text) {
    if (HasWildcard(text)) {
        wildcard_ = QString::fromLatin1(SearchTextJis(text));
        return;
    }
    for (QByteArray form : {SearchTextJis(text), Cp932::encode(text), text.toUtf8()})
        if (!form.isEmpty() && std::find(forms_.begin(), forms_.end(), form) == forms_.end())
            forms_.push_back(std::move(form));
}

bool BodyPattern::matches(const QByteArray& mail) const {
    if (!wildcard_.isEmpty()) return AllDEF::PatternMatchChk(QString::fromLatin1(mail), wildcard_) != 0;
    return std::any_of(forms_.begin(), forms_.end(),
                       [&mail](const QByteArray& form) { return ContainsFolded(mail, form); });
}

int ListSearch(const Table& list, const QString& text, int item, int direction, int& position, Table* hits,
               const ListSearchLinks& links) {
    const int rows = list.rowCount();
    const BodyPattern body(item == kBodyItem ? text : QString());
    int found = 0;
    for (int step = 0; step < rows; ++step) {
        if (links.stopAsked && links.stopAsked()) break;
        position += direction;
        if (position > rows) position = 1;
        if (position < 1) position = rows;
        bool match = false;
        if (item == kBodyItem) {
            QByteArray mail;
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

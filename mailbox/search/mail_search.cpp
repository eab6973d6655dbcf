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
#include "maillib/mime/shown_text.h"
#include "maillib/msg_string.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"
#include "platform/my_file_data.h"
#include "platform/native_path.h"
#include "store/tree/node_keys.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MailSearch {

namespace {

constexpr char kEsc = '\x1b';
const QString kFindOutList = QStringLiteral("FindOutList.inf");

constexpr std::array<char, 256> kAsciiLower = [] {
    std::array<char, 256> lower{};
    for (int c = 0; c < 256; ++c) lower[size_t(c)] = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}();

char AsciiLower(char c) { return kAsciiLower[static_cast<unsigned char>(c)]; }

bool HasWildcard(const QString& text) { return text.contains(u'*') || text.contains(u'?'); }

// The stored mails read for a search: each box folder is opened once and a
// mail is opened by its name there (a path walk of one name instead of the
// whole path, for each box tried).
enum class Stored { Read, Missing, Packed };

class BoxMailReader {
public:
    BoxMailReader() {
        for (int box = 0; box <= MailBoxes::kLastMail; ++box)
            folders_[size_t(box)] = ::open(NativePath(MailBoxPath(box)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    ~BoxMailReader() {
        for (int fd : folders_)
            if (fd >= 0) ::close(fd);
    }
    BoxMailReader(const BoxMailReader&) = delete;
    BoxMailReader& operator=(const BoxMailReader&) = delete;

    // As MailTextRead for the plain boxes: the first box that holds the
    // mail. A mail of the packed box is left to the caller (it is unpacked
    // into WORK/ first).
    Stored readPlain(const QString& msid, QByteArray& text) const {
        if (!PlainFileName::IsMailId(msid)) return Stored::Missing;
        const QByteArray name = NativePath(msid);
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
            const int folder = folders_[size_t(box)];
            if (folder < 0) continue;
            if (box == MailBoxes::kPacked) {
                struct stat st {};
                if (::fstatat(folder, (name + ".lzh").constData(), &st, 0) == 0 && S_ISREG(st.st_mode))
                    return Stored::Packed;
                continue;
            }
            const int fd = ::openat(folder, name.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            const bool done = readAll(fd, text);
            ::close(fd);
            if (done) return Stored::Read;
        }
        return Stored::Missing;
    }

private:
    static bool readAll(int fd, QByteArray& text) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
        text.resize(qsizetype(st.st_size));
        qsizetype at = 0;
        while (at < text.size()) {
            const ssize_t n = ::pread(fd, text.data() + at, size_t(text.size() - at), at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            at += n;
        }
        text.resize(at);  // a file cut meanwhile is read as far as it goes
        return true;
    }

    std::array<int, MailBoxes::kLastMail + 1> folders_{};
};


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

BodyPattern::BodyPattern(const QString& text)
    : text_(text), contentField_(QByteArray("content-")), parts_(std::make_unique<Table>()) {
    for (const char* name : {"base64", "quoted-printable", "html", "enriched", "richtext", "binhex"})
        codingNames_.emplace_back(QByteArray(name));
    if (HasWildcard(text)) {
        wildcard_ = QString::fromLatin1(SearchTextJis(text));
        return;
    }
    if (!text.isEmpty() && Cp932::canEncode(text)) shownForm_.emplace(Cp932::encode(text));
    std::vector<QByteArray> seen;
    for (QByteArray form : {SearchTextJis(text), Cp932::encode(text), text.toUtf8()}) {
        if (form.isEmpty() || std::find(seen.begin(), seen.end(), form) != seen.end()) continue;
        seen.push_back(form);
        forms_.emplace_back(form);
    }
}

BodyPattern::FoldedForm::FoldedForm(const QByteArray& needle) : needle_(needle) {
    for (char& c : needle_) c = AsciiLower(c);
    for (qsizetype i = 0; i < needle_.size() && anchor_ < 0; ++i)
        if (static_cast<unsigned char>(needle_[i]) >= 0x80) anchor_ = i;
    const qsizetype last = needle_.size() - 1;
    skip_.fill(needle_.size());
    for (qsizetype i = 0; i < last; ++i) {
        const auto c = static_cast<unsigned char>(needle_[i]);
        skip_[c] = last - i;
        if (c >= 'a' && c <= 'z') skip_[c - 'a' + 'A'] = last - i;
    }
}

// A needle with an 8-bit byte is looked for where that byte is (memchr runs
// through 7-bit mail at memory speed); any other by Horspool's search, ASCII
// letters folded either way.
bool BodyPattern::FoldedForm::foundIn(const QByteArray& haystack) const { return indexIn(haystack, 0) >= 0; }

qsizetype BodyPattern::FoldedForm::indexIn(const QByteArray& haystack, qsizetype from) const {
    const qsizetype m = needle_.size();
    const char* text = haystack.constData();
    const char* needle = needle_.constData();
    if (anchor_ >= 0) {
        const char* const end = text + haystack.size();
        for (const char* at = text + from + anchor_; at < end;) {
            const auto* hit = static_cast<const char*>(std::memchr(at, needle[anchor_], size_t(end - at)));
            if (!hit) return -1;
            const char* start = hit - anchor_;
            if (end - start < m) return -1;
            qsizetype i = 0;
            while (i < m && AsciiLower(start[i]) == needle[i]) ++i;
            if (i == m) return start - text;
            at = hit + 1;
        }
        return -1;
    }
    for (qsizetype at = from; at + m <= haystack.size();) {
        const char lastByte = text[at + m - 1];
        if (AsciiLower(lastByte) == needle[m - 1]) {
            qsizetype i = m - 2;
            while (i >= 0 && AsciiLower(text[at + i]) == needle[i]) --i;
            if (i < 0) return at;
        }
        at += skip_[static_cast<unsigned char>(lastByte)];
    }
    return -1;
}

BodyPattern::~BodyPattern() = default;

bool BodyPattern::bytesMatch(const QByteArray& mail) const {
    if (!wildcard_.isEmpty()) return AllDEF::PatternMatchChk(QString::fromLatin1(mail), wildcard_) != 0;
    return std::any_of(forms_.begin(), forms_.end(), [&mail](const FoldedForm& form) { return form.foundIn(mail); });
}

// Whether the text a mail shows may differ from its bytes in a way the stored
// forms of a word do not cover: a transfer coding or markup named in a
// "Content-" field, 8-bit bytes (a charset that is told by its bytes), or
// quoted-printable that is told by its escapes. A mail of 7-bit text shows
// its JIS as it lies.
bool BodyPattern::mayHideText(const QByteArray& mail) const {
    constexpr qsizetype kFieldReach = 160;  // a field's value, folded lines included
    for (qsizetype at = contentField_.indexIn(mail, 0); at >= 0; at = contentField_.indexIn(mail, at + 1)) {
        const QByteArray field = mail.mid(at, kFieldReach);
        if (std::any_of(codingNames_.begin(), codingNames_.end(),
                        [&field](const FoldedForm& name) { return name.foundIn(field); }))
            return true;
    }
    if (std::any_of(mail.begin(), mail.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return true;
    return JConv::QuotedCheck(mail) != 0;
}

bool BodyPattern::matches(const QByteArray& mail) const {
    if (bytesMatch(mail)) return true;
    if ((wildcard_.isEmpty() && !shownForm_) || !mayHideText(mail)) return false;
    const QByteArray shown = MailEasyOutModule::ShownText(mail, *parts_);
    if (!wildcard_.isEmpty()) return AllDEF::PatternMatchChk(Cp932::decode(shown), text_) != 0;
    return shownForm_->foundIn(shown);
}

int ListSearch(const Table& list, const QString& text, int item, int direction, int& position, Table* hits,
               const ListSearchLinks& links) {
    const int rows = list.rowCount();
    const BodyPattern body(item == kBodyItem ? text : QString());
    std::optional<BoxMailReader> reader;
    if (item == kBodyItem) reader.emplace();
    int found = 0;
    QByteArray mail;
    for (int step = 0; step < rows; ++step) {
        if (links.stopAsked && links.stopAsked()) break;
        position += direction;
        if (position > rows) position = 1;
        if (position < 1) position = rows;
        bool match = false;
        if (item == kBodyItem) {
            const QString msid = list.cell(position, MailRow::kMessageId);
            switch (reader->readPlain(msid, mail)) {
            case Stored::Read: match = body.matches(mail); break;
            case Stored::Packed: match = MailTextRead(msid, mail) && body.matches(mail); break;
            case Stored::Missing: break;
            }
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

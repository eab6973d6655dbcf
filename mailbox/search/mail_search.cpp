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
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"
#include "platform/jconv/jconv_detail.h"
#include "platform/my_file_data.h"
#include "platform/native_path.h"
#include "store/tree/node_keys.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MailSearch {

namespace {

constexpr char kEsc = '\x1b';
const QString kFindOutList = QStringLiteral("FindOutList.inf");

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// OR 0x20 makes only a letter's two cases equal its lower one; a byte of a
// Japanese character has 0 there and is matched exactly.
constexpr char kFoldLetter = 0x20;

QByteArray LetterFold(const QByteArray& bytes) {
    QByteArray fold(bytes.size(), 0);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (IsAsciiLetter(bytes[i])) fold[i] = kFoldLetter;
    return fold;
}

// A second byte may be a letter's byte (ア is 83 41): only single bytes fold.
QByteArray ShiftJisFold(const QByteArray& sjis) {
    QByteArray fold(sjis.size(), 0);
    for (qsizetype i = 0; i < sjis.size(); ++i) {
        if (JConv::detail::isSjisLead(static_cast<unsigned char>(sjis[i]))) ++i;
        else if (IsAsciiLetter(sjis[i])) fold[i] = kFoldLetter;
    }
    return fold;
}

// The JIS form of a word without its opening and closing shifts, and its
// fold: letters fold only in ASCII (or JIS Roman) runs; the bytes of a
// two-byte run are letters' bytes too and are matched exactly.
struct JisForm {
    QByteArray bytes;
    QByteArray fold;
};

JisForm JisFormOf(const QString& text) {
    // As stored mails hold the word, half-width katakana as "ESC ( I" too.
    JisForm form{JConv::SJisToJis(Cp932::encode(text)), {}};
    QByteArray& jis = form.bytes;
    form.fold = QByteArray(jis.size(), 0);
    bool ascii = true;
    for (qsizetype i = 0; i < jis.size(); ++i) {
        if (jis[i] == kEsc && i + 2 < jis.size()) {
            ascii = jis[i + 1] == '(' && (jis[i + 2] == 'B' || jis[i + 2] == 'J');
            i += 2;
        } else if (ascii && IsAsciiLetter(jis[i])) {
            form.fold[i] = kFoldLetter;
        }
    }
    if (jis.startsWith(kEsc)) {
        jis.remove(0, 3);
        form.fold.remove(0, 3);
    }
    if (jis.size() > 2 && jis.at(jis.size() - 3) == kEsc) {
        jis.chop(3);
        form.fold.chop(3);
    }
    return form;
}

// Eight bytes at a time: most mail is 7-bit through and through.
bool HasEightBit(QByteArrayView bytes) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        if (word & 0x8080808080808080ULL) return true;
    }
    for (; at < end; ++at)
        if (static_cast<unsigned char>(*at) >= 0x80) return true;
    return false;
}

bool HasWildcard(const QString& text) { return text.contains(u'*') || text.contains(u'?'); }

// The stored mails read for a search: each box folder is opened once and a
// mail is opened by its name there (a path walk of one name instead of the
// whole path, for each box tried). A box that keeps missing the names asked
// (the list's mails lie in a later box) is listed once, so that the misses
// cost no system call each.
enum class Stored { Read, Missing, Packed };

class BoxMailReader {
public:
    BoxMailReader() {
        for (int box = 0; box <= MailBoxes::kLastMail; ++box)
            folders_[size_t(box)].fd =
                ::open(NativePath(MailBoxPath(box)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    ~BoxMailReader() {
        for (const Folder& folder : folders_)
            if (folder.fd >= 0) ::close(folder.fd);
    }
    BoxMailReader(const BoxMailReader&) = delete;
    BoxMailReader& operator=(const BoxMailReader&) = delete;

    // As MailTextRead for the plain boxes: the first box that holds the
    // mail. A mail of the packed box is left to the caller (it is unpacked
    // into WORK/ first).
    Stored readPlain(const QString& msid, QByteArray& text) {
        if (!PlainFileName::IsMailId(msid)) return Stored::Missing;
        const QByteArray name = NativePath(msid);
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
            Folder& folder = folders_[size_t(box)];
            if (folder.fd < 0) continue;
            if (box == MailBoxes::kPacked) {
                struct stat st {};
                if (::fstatat(folder.fd, (name + ".lzh").constData(), &st, 0) == 0 && S_ISREG(st.st_mode))
                    return Stored::Packed;
                continue;
            }
            if (folder.listed && !folder.names.contains(name)) continue;
            const int fd = ::openat(folder.fd, name.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                if (!folder.listed && ++folder.misses == kMissesBeforeListing) list(folder);
                continue;
            }
            const bool done = readAll(fd, text);
            ::close(fd);
            if (done) return Stored::Read;
        }
        return Stored::Missing;
    }

private:
    static constexpr int kMissesBeforeListing = 64;

    struct Folder {
        int fd = -1;
        int misses = 0;
        bool listed = false;
        QSet<QByteArray> names;
    };

    static void list(Folder& folder) {
        const int fd = ::openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (!dir) {
            if (fd >= 0) ::close(fd);
            return;  // asked name by name, as before
        }
        while (const dirent* entry = ::readdir(dir)) folder.names.insert(QByteArray(entry->d_name));
        ::closedir(dir);
        folder.listed = true;
    }

    // The file in one read where it fits the buffer (a short read is its
    // end); one that fills it is asked whether it is a file (a device would
    // never end), and the buffer grows to its size to read on.
    static bool readAll(int fd, QByteArray& text) {
        constexpr qsizetype kFirstRead = 64 * 1024;
        text.resize(std::max(text.capacity(), kFirstRead));
        qsizetype at = 0;
        bool regular = false;
        for (;;) {
            const ssize_t n = ::read(fd, text.data() + at, size_t(text.size() - at));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                // A folder or anything else that cannot be read as a file.
                text.clear();
                return false;
            }
            at += n;
            if (n == 0 || at < text.size()) break;
            struct stat st {};
            if (!regular && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
                text.clear();
                return false;
            }
            regular = true;
            // A file that grows meanwhile is read on as far as it goes.
            text.resize(std::max(text.size() * 2, qsizetype(st.st_size) + 1));
        }
        text.resize(at);
        return true;
    }

    std::array<Folder, MailBoxes::kLastMail + 1> folders_{};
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

QByteArray SearchTextJis(const QString& text) { return JisFormOf(text).bytes; }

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
    const QByteArray sjis = Cp932::encode(text);
    if (!text.isEmpty() && Cp932::canEncode(text)) shownForm_.emplace(sjis, ShiftJisFold(sjis), true);
    const JisForm jis = JisFormOf(text);
    const QByteArray utf8 = text.toUtf8();
    struct StoredForm {
        const QByteArray& bytes;
        QByteArray fold;
        bool shiftJis;
    };
    std::vector<QByteArray> seen;
    for (const StoredForm& form : {StoredForm{jis.bytes, jis.fold, false}, StoredForm{sjis, ShiftJisFold(sjis), true},
                                   StoredForm{utf8, LetterFold(utf8), false}}) {
        if (form.bytes.isEmpty() || std::find(seen.begin(), seen.end(), form.bytes) != seen.end()) continue;
        seen.push_back(form.bytes);
        forms_.emplace_back(form.bytes, form.fold, form.shiftJis);
    }
}

BodyPattern::FoldedForm::FoldedForm(const QByteArray& needle) : FoldedForm(needle, LetterFold(needle), false) {}

BodyPattern::FoldedForm::FoldedForm(const QByteArray& needle, const QByteArray& fold, bool shiftJis)
    : needle_(needle), fold_(fold), shiftJis_(shiftJis) {
    for (qsizetype i = 0; i < needle_.size(); ++i) needle_[i] = char(needle_[i] | fold_[i]);
    for (qsizetype i = 0; i < needle_.size() && anchor_ < 0; ++i)
        if (static_cast<unsigned char>(needle_[i]) >= 0x80) anchor_ = i;
    const qsizetype last = needle_.size() - 1;
    skip_.fill(needle_.size());
    for (qsizetype i = 0; i < last; ++i) {
        const auto c = static_cast<unsigned char>(needle_[i]);
        skip_[c] = last - i;
        if (fold_[i]) skip_[c & ~unsigned(kFoldLetter)] = last - i;
    }
}

// A run of lead-range bytes just before at starts on a character (the byte
// before it ends one): an odd run leaves at on a second byte.
bool BodyPattern::FoldedForm::startsCharacter(const char* text, qsizetype at) const {
    if (!shiftJis_) return true;
    qsizetype run = 0;
    while (run < at && JConv::detail::isSjisLead(static_cast<unsigned char>(text[at - run - 1]))) ++run;
    return run % 2 == 0;
}

// A needle with an 8-bit byte is looked for where that byte is (memchr runs
// through 7-bit mail at memory speed); any other sixteen places at a time,
// ending by Horspool's search, the needle's letters folded either way.
bool BodyPattern::FoldedForm::foundIn(QByteArrayView haystack) const { return indexIn(haystack, 0) >= 0; }

qsizetype BodyPattern::FoldedForm::indexIn(QByteArrayView haystack, qsizetype from) const {
    const qsizetype m = needle_.size();
    const char* text = haystack.constData();
    const char* needle = needle_.constData();
    const char* fold = fold_.constData();
    if (anchor_ >= 0) {
        const char* const end = text + haystack.size();
        for (const char* at = text + from + anchor_; at < end;) {
            const auto* hit = static_cast<const char*>(std::memchr(at, needle[anchor_], size_t(end - at)));
            if (!hit) return -1;
            const char* start = hit - anchor_;
            if (end - start < m) return -1;
            qsizetype i = 0;
            while (i < m && char(start[i] | fold[i]) == needle[i]) ++i;
            if (i == m && startsCharacter(text, start - text)) return start - text;
            at = hit + 1;
        }
        return -1;
    }
    qsizetype at = from;
#if defined(__SSE2__)
    // Sixteen places at a time: those whose first and last bytes fit the
    // needle's (folded as the needle's bytes fold) are compared whole, in
    // order, so the first match wins.
    const __m128i first = _mm_set1_epi8(needle[0]), last = _mm_set1_epi8(needle[m - 1]);
    const __m128i firstFold = _mm_set1_epi8(fold[0]), lastFold = _mm_set1_epi8(fold[m - 1]);
    for (; at + m - 1 + 16 <= haystack.size(); at += 16) {
        const __m128i a =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at)), firstFold);
        const __m128i b =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + m - 1)), lastFold);
        auto candidates = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (candidates) {
            const qsizetype start = at + std::countr_zero(candidates);
            qsizetype i = 1;
            while (i < m - 1 && char(text[start + i] | fold[i]) == needle[i]) ++i;
            if (i >= m - 1 && startsCharacter(text, start)) return start;
            candidates &= candidates - 1;
        }
    }
#endif
    for (; at + m <= haystack.size();) {
        const char lastByte = text[at + m - 1];
        if (char(lastByte | fold[m - 1]) == needle[m - 1]) {
            qsizetype i = m - 2;
            while (i >= 0 && char(text[at + i] | fold[i]) == needle[i]) --i;
            if (i < 0 && startsCharacter(text, at)) return at;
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
        const QByteArrayView field = QByteArrayView(mail).sliced(at, std::min(kFieldReach, mail.size() - at));
        if (std::any_of(codingNames_.begin(), codingNames_.end(),
                        [&field](const FoldedForm& name) { return name.foundIn(field); }))
            return true;
    }
    if (HasEightBit(mail)) return true;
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
    Companions::PopUpReq(WorkFolder(), FindOutListPath(), -1, QStringLiteral("検索結果〔") + text + u'〕');
    return true;
}

}  // namespace MailSearch

#include "mailbox/rebuild/consistency_rebuild.h"

#include "foundation/files/base_files.h"
#include "foundation/tables/box_check_record.h"
#include "foundation/tables/box_damage.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/meiwaku_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_file_scan.h"
#include "foundation/tables/table_loads.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "platform/folder_names.h"
#include "proxy/notice/box_counts.h"
#include "store/import/mail_file_import.h"
#include "store/ports.h"
#include "store/status/status_msg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace {

const QString kPackedSuffix = QStringLiteral(".lzh");
// The window's events (Esc among them) are let through this often.
constexpr qint64 kPumpEveryMs = 50;

using BoxDamage::FolderFiles;

// The file of a mail id in a box's folder ("<id>.lzh" in 圧縮).
QString MailFileOf(int box, const QString& id) {
    return MailBoxPath(box) + id + (box == MailBoxes::kPacked ? kPackedSuffix : QString());
}

qint64 NumberCell(const Table& table, int row, int column) {
    return qint64(LVBaseModule::CellNumber(table.cell(row, column)));
}

// The first row whose cell is the value, letter case ignored; ids and
// addresses are compared as they are, never as patterns.
int RowWith(const Table& table, int column, const QString& value) {
    for (int row = 1; row <= table.rowCount(); ++row)
        if (table.cell(row, column).compare(value, Qt::CaseInsensitive) == 0) return row;
    return 0;
}

void MarkChanged(int table) { TableChangedFlags[table] = -1; }

// The bytes of the mail a box file holds: an archive of 圧縮 by its only
// member; empty when it cannot be read. The archive is unpacked in WORK, as
// every unpack is, so that a kill leaves nothing outside the station.
QByteArray MailBytesOf(int box, const QString& path) {
    if (box != MailBoxes::kPacked) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QDir().mkpath(WorkFolder());
    QTemporaryDir scratch(WorkFolder() + QStringLiteral("rebuild-XXXXXX"));
    const QString out = scratch.path() + QLatin1Char('/');
    if (!scratch.isValid() || MailEasyOutModule::LzhExtract(0, path, out, 0, kPackedSuffix) != -1) return QByteArray();
    const QStringList members = QDir(out).entryList(QDir::Files);
    if (members.size() != 1) return QByteArray();
    QFile member(out + members.first());
    return member.open(QIODevice::ReadOnly) ? member.readAll() : QByteArray();
}

// A stray that is the same mail as the file its owner box holds: a kill
// between writing the copy and deleting the original (a pack) leaves both.
bool SameMailAsOwners(int box, const QString& path, int owner, const QString& ownerPath) {
    const QByteArray stray = MailBytesOf(box, path);
    return !stray.isEmpty() && stray == MailBytesOf(owner, ownerPath);
}

}  // namespace

const QString ConsistencyRebuild::kStepTexts[6] = {
    QStringLiteral("アカウント情報チェック中・・・"), QStringLiteral("ユーザー情報チェック中・・・"),
    QStringLiteral("アドレス帳チェック中・・・"),     QStringLiteral("迷惑リストチェック中・・・"),
    QStringLiteral("メールファイルチェック中・・・"), QStringLiteral("メールリストチェック中・・・"),
};
const QString ConsistencyRebuild::kCaption = QStringLiteral("全データの整合性チェック中");

namespace {

const QString kBrokenLinesText = QStringLiteral("メールの一覧ファイルに壊れた行が%1行あります。");
const QString kRowlessFilesText = QStringLiteral("一覧にないメールファイルが%1件あります。");
const QString kDamageEnd = QStringLiteral("データの更新を行います。");
const QString kSendScratch = QStringLiteral("Sendmail.tmp");
const QString kSpamScratch = QStringLiteral("MeiwakuMail.inf");

}  // namespace

QString ConsistencyRebuild::DamageFound() {
    int broken = 0;
    int rowless = 0;
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
        if (!RegisteredTable(box)) continue;
        // A box whose folder and index stand as when it was last found whole
        // is whole still: it is not read.
        if (BoxCheckRecord::UnchangedRows(box)) continue;
        const std::optional<BoxCheckRecord::BoxState> before = BoxCheckRecord::StateNow(box);
        const BoxDamage::Found found = BoxDamage::Of(box);
        broken += found.broken;
        rowless += found.rowless;
        if (found.whole() && before && BoxCheckRecord::StateNow(box) == before)
            BoxCheckRecord::CheckedWhole(box, *before, found.rows);
    }
    if (broken == 0 && rowless == 0) return {};
    QString text;
    if (broken > 0) text += kBrokenLinesText.arg(broken);
    if (rowless > 0) text += kRowlessFilesText.arg(rowless);
    return text + kDamageEnd;
}

ConsistencyRebuild::ConsistencyRebuild(RebuildCalls calls) : calls_(std::move(calls)) {}

bool ConsistencyRebuild::stopAsked(const QString& progressText) {
    if (!progressText.isNull()) StoreCall::ProgressStep(progressText);
    if (calls_.pump && (!sincePump_.isValid() || sincePump_.elapsed() >= kPumpEveryMs)) {
        calls_.pump();
        sincePump_.start();
    }
    return calls_.cancelAsk && calls_.cancelAsk();
}

int ConsistencyRebuild::RunSteps() {
    const std::function<int()> steps[6] = {
        [this] { return AcountListChk(); }, [this] { return UserListChk(); },    [this] { return AddressListChk(); },
        [this] { return MeiwakuListChk(); }, [this] { return MailFileChk(-1); }, [this] { return MailListChk(-1); },
    };
    int result = -1;
    for (int i = 0; i < 6; ++i) {
        TreeModule::StatusMsgSet(1, kStepTexts[i]);
        if (result == -1) result = steps[i]();
    }
    return result;
}

int ConsistencyRebuild::AcountListChk() {
    Table* accounts = TableList(MailBoxes::kAcounts);
    for (int row = 1; accounts && row <= accounts->rowCount();) {
        if (stopAsked(accounts->cell(row, AcountRow::kUserName))) return 0;
        const qint64 master = NumberCell(*accounts, row, AcountRow::kMaster);
        if (master > 0) {
            // A child account lives only under an existing other account.
            const int found = RowWith(*accounts, AcountRow::kAcountId, accounts->cell(row, AcountRow::kMaster).trimmed());
            if (found == 0 || found == row) {
                accounts->removeRow(row);
                MarkChanged(MailBoxes::kAcounts);
                continue;
            }
        }
        ++row;
    }
    NewMailNotice::SettingCountSet(0);
    return -1;
}

int ConsistencyRebuild::UserListChk() {
    Table* users = TableList(MailBoxes::kUsers);
    const Table* accounts = TableList(MailBoxes::kAcounts);
    const Table* mailers = TableList(MailBoxes::kMailers);
    for (int row = 1; users && row <= users->rowCount();) {
        if (stopAsked(users->cell(row, UserRow::kUserName))) return 0;
        const QString account = users->cell(row, UserRow::kAcountId).trimmed();
        const bool ofAccount = NumberCell(*users, row, UserRow::kAcountId) > 0;
        const bool keep = ofAccount ? accounts && RowWith(*accounts, AcountRow::kAcountId, account) > 0
                                    : users->cell(row, UserRow::kUserName).isEmpty();
        if (!keep) {
            users->removeRow(row);
            MarkChanged(MailBoxes::kUsers);
            continue;
        }
        const QString mailer = users->cell(row, UserRow::kMailerId);
        if (!mailer.isEmpty() && (!mailers || RowWith(*mailers, MailerRow::kMailerId, mailer) == 0)) {
            users->setCell(row, UserRow::kMailerId, QString());
            MarkChanged(MailBoxes::kUsers);
        }
        ++row;
    }
    NewMailNotice::SettingCountSet(1);
    return -1;
}

int ConsistencyRebuild::AddressListChk() {
    Table* book = TableList(MailBoxes::kAddressBook);
    const Table* users = TableList(MailBoxes::kUsers);
    int result = -1;
    for (int row = 1; book && row <= book->rowCount() && result == -1;) {
        if (stopAsked(book->cell(row, AddressRow::kNickName))) {
            result = 0;
            break;
        }
        if (book->cell(row, AddressRow::kUserName).isEmpty()) {
            book->removeRow(row);
            MarkChanged(MailBoxes::kAddressBook);
            continue;
        }
        ++row;
    }
    for (int row = 1; book && users && row <= users->rowCount() && result == -1; ++row) {
        if (stopAsked(QString())) {
            result = 0;
            break;
        }
        // A group has no address: a row for it would break the rule the
        // first half of this check enforces.
        const QString address = users->cell(row, UserRow::kUserName);
        if (address.isEmpty() || RowWith(*book, AddressRow::kUserName, address) > 0) continue;
        const int added = book->addRow(users->cell(row, UserRow::kNickName));
        book->setCell(added, AddressRow::kUserName, address);
        book->setCell(added, AddressRow::kRecvTreeId, users->cell(row, UserRow::kRecvTreeId));
        book->setCell(added, AddressRow::kSendTreeId, users->cell(row, UserRow::kSendTreeId));
        book->setCell(added, AddressRow::kUserTreeId, users->cell(row, UserRow::kUserTreeId));
        MarkChanged(MailBoxes::kAddressBook);
    }
    NewMailNotice::SettingCountSet(3);
    return result;
}

int ConsistencyRebuild::MeiwakuListChk() {
    Table* spam = TableList(MailBoxes::kSpam);
    const QString folder = MailBoxPath(MailBoxes::kSpam);
    const QStringList files = FolderFiles(folder, TableFileName(MailBoxes::kSpam));
    for (int i = 0; i < files.size(); ++i)
        if (calls_.cancelAsk && calls_.cancelAsk()) return 0;
    if (spam) LVBaseModule::SortTable(-1, *spam, MeiwakuRow::kMasterId, 0);
    for (const QString& name : files) {
        if (stopAsked(folder + name)) return 0;
        if (!spam || LVBaseModule::BinaryFindRow(*spam, MeiwakuRow::kMasterId, name, 0) == 0)
            BaseModule::FileDeleteSilent(folder + name);
    }
    for (int row = 1; spam && row <= spam->rowCount();) {
        const QString id = spam->cell(row, MeiwakuRow::kMasterId);
        if (stopAsked(folder + id)) return 0;
        if (id.isEmpty() || !QFileInfo::exists(folder + id)) {
            spam->removeRow(row);
            MarkChanged(MailBoxes::kSpam);
            continue;
        }
        ++row;
    }
    NewMailNotice::MailBoxCountSet(MailBoxes::kSpam, -1);
    return -1;
}

// The mail boxes as the file check sees them, each listed once when first
// asked about: the names in its folder and the ids of its rows (letter case
// folded, as rows are matched). The check keeps both in step with what it
// deletes, moves and registers, so it never asks the file system or scans a
// table per file; the list check that follows takes the listings over.
struct ConsistencyRebuild::BoxListings {
    struct Folder {
        QStringList listed;   // as first listed, sorted by name
        QStringList came;     // names that came since
        QSet<QString> names;  // what the folder holds now
        int gone = 0;         // names of listed that went since
    };
    std::optional<Folder> folders[MailBoxes::kLastMail + 1];
    std::optional<QSet<QString>> ids[MailBoxes::kLastMail + 1];

    static QString fileName(int box, const QString& id) {
        return box == MailBoxes::kPacked ? id + kPackedSuffix : id;
    }
    Folder& folderOf(int box) {
        if (!folders[box]) {
            Folder& f = folders[box].emplace();
            f.listed = FolderFiles(MailBoxPath(box), TableFileName(box));
            f.names = QSet<QString>(f.listed.cbegin(), f.listed.cend());
        }
        return *folders[box];
    }
    // The names the folder holds now: in the order first listed, those
    // that came since after them.
    QStringList namesOf(int box) {
        Folder& f = folderOf(box);
        if (f.gone == 0 && f.came.isEmpty()) return f.listed;
        QStringList now;
        now.reserve(f.names.size());
        for (const QStringList* from : {&f.listed, &f.came})
            for (const QString& name : *from)
                if (f.names.contains(name)) now << name;
        return now;
    }
    const QSet<QString>& namesNow(int box) { return folderOf(box).names; }
    // Asks the file system whether the name is there now (a link counts,
    // even a broken one, as in the listing).
    void recheck(int box, const QString& name) {
        Folder& f = folderOf(box);
        struct stat st;
        const bool there = ::lstat(QFile::encodeName(MailBoxPath(box) + name).constData(), &st) == 0 &&
                           !S_ISDIR(st.st_mode);
        if (there && !f.names.contains(name)) {
            f.names.insert(name);
            f.came << name;
        } else if (!there && f.names.remove(name)) {
            ++f.gone;
        }
    }
    bool hasFile(int box, const QString& id) { return folderOf(box).names.contains(fileName(box, id)); }
    void recheckFile(int box, const QString& id) { recheck(box, fileName(box, id)); }
    QSet<QString>& idsOf(int box) {
        if (!ids[box]) {
            ids[box].emplace();
            if (const Table* table = TableList(box)) {
                ids[box]->reserve(table->rowCount());
                for (int row = 1; row <= table->rowCount(); ++row)
                    ids[box]->insert(table->cell(row, MailRow::kMessageId).toCaseFolded());
            }
        }
        return *ids[box];
    }
    bool hasRow(int box, const QString& id) { return idsOf(box).contains(id.toCaseFolded()); }
    void rowCame(int box, const QString& id) { idsOf(box).insert(id.toCaseFolded()); }
};

ConsistencyRebuild::~ConsistencyRebuild() = default;

int ConsistencyRebuild::MailFileChk(int box) {
    BaseModule::FileDeleteSilent(MailBoxPath(MailBoxes::kSend) + kSendScratch);
    BaseModule::FileDeleteSilent(MailBoxPath(MailBoxes::kReceive) + kSpamScratch);
    const int first = box == -1 ? 0 : box;
    const int last = box == -1 ? MailBoxes::kLastMail : box;
    bool stopped = false;
    listings_ = std::make_unique<BoxListings>();
    for (int b = first; b <= last && !stopped; ++b) mailFileChkBox(b, box, *listings_, stopped);
    if (stopped) listings_.reset();
    return stopped ? 0 : -1;
}

void ConsistencyRebuild::mailFileChkBox(int b, int box, BoxListings& boxes, bool& stopped) {
    Table* table = TableList(b);
    if (!table) return;
    const QString folder = MailBoxPath(b);
    const QStringList files = boxes.namesOf(b);
    for (int i = 0; i < files.size(); ++i)
        if (calls_.cancelAsk && calls_.cancelAsk()) {
            stopped = true;
            return;
        }
    // Looking at every box, each pair is seen once from its lower box.
    QList<int> compared;
    for (int g = 0; g <= MailBoxes::kLastMail; ++g)
        if (box == -1 ? g > b : g != b) compared << g;
    for (const QString& name : files) {
        const QString path = folder + name;
        if (stopAsked(path)) {
            stopped = true;
            break;
        }
        // A mail being handed in is the local SMTP server's and the main
        // program's until its client hears it taken; what a killed hand-in
        // left goes at the next start, unregistered.
        if (b == MailBoxes::kSend && IsHandInFileName(name)) continue;
        if (KeepsEnvelopes(b) && name.endsWith(EnvelopeFileSuffix())) {
            // The envelope of a mail a member's client handed in stays
            // beside its mail, waiting or sent; once the mail is gone
            // nothing reads it.
            if (!boxes.namesNow(b).contains(name.chopped(EnvelopeFileSuffix().size()))) {
                QFile::remove(path);
                boxes.recheck(b, name);
            }
            continue;
        }
        QString key = name;
        if (b == MailBoxes::kPacked) {
            if (!key.endsWith(kPackedSuffix, Qt::CaseInsensitive)) continue;
            key.chop(kPackedSuffix.size());
        }
        if (boxes.hasRow(b, key)) {
            // The copy of the box whose table has the row wins; only a copy
            // found in another mail box goes.
            for (int g : compared)
                if (boxes.hasFile(g, key)) {
                    BaseModule::FileDeleteSilent(MailFileOf(g, key));
                    boxes.recheckFile(g, key);
                }
            continue;
        }
        int owner = -1;
        for (int g : compared)
            if (TableList(g) && boxes.hasRow(g, key)) {
                owner = g;
                break;
            }
        if (owner == -1) {
            // Registered as a copy under its own id (a digest-named file
            // where it lies); the stray goes once a copy is in, or the next
            // rebuild would register it again.
            const int rows = table->rowCount();
            if (MailImport::StrayMailRegist(b, path) > 0 && table->rowCount() > rows) {
                const QString id = table->cell(table->rowCount(), MailRow::kMessageId);
                boxes.rowCame(b, id);
                if (MailFileOf(b, id) != path) QFile::remove(path);
                boxes.recheckFile(b, id);
            }
            boxes.recheck(b, name);
            continue;
        }
        // Into the box whose row names it, never over a file there: a failed
        // or refused move leaves the file for the next rebuild, unless the
        // file there is the same mail.
        const QString ownerPath = MailFileOf(owner, key);
        if (QFileInfo::exists(ownerPath)) {
            if (SameMailAsOwners(b, path, owner, ownerPath)) QFile::remove(path);
            boxes.recheck(b, name);
            continue;
        }
        if (owner == MailBoxes::kPacked)
            MailEasyOutModule::LzhPack(0, path, MailBoxPath(owner) + key, -1, kPackedSuffix);
        else if (b == MailBoxes::kPacked)
            MailEasyOutModule::LzhExtract(0, path, MailBoxPath(owner), -1, kPackedSuffix);
        else
            (void)BaseModule::FileMoveRetry(path, ownerPath);  // a failure is found by the recheck below
        // An archive's member may come out under a name of its own.
        if (b == MailBoxes::kPacked) boxes.folders[owner].reset();
        boxes.recheckFile(owner, key);
        boxes.recheck(b, name);
    }
    // Left sorted by id, the rows registered (at the end) among the others.
    LVBaseModule::SortTable(-1, *table, MailRow::kMessageId, 0);
    if (!stopped) NewMailNotice::MailBoxCountSet(b, -1);
}

int ConsistencyRebuild::MailListChk(int box) {
    const int first = box == -1 ? 0 : box;
    const int last = box == -1 ? MailBoxes::kLastMail : box;
    // The file check's listings when it ran just before, else listed here.
    const std::unique_ptr<BoxListings> listings = listings_ ? std::move(listings_) : std::make_unique<BoxListings>();
    for (int b = first; b <= last; ++b) {
        Table* table = TableList(b);
        if (!table) continue;
        if (table->rowCount() > 0) LVBaseModule::SortTable(-1, *table, MailRow::kMessageId, 0);
        const QString boxNumber = QLatin1Char(' ') + QString::number(b);
        // The box's files, listed once: a row's file is looked up here, not
        // asked of the file system row by row (an archive of 圧縮 by its id).
        const QSet<QString>& stored = listings->namesNow(b);
        const QString suffix = b == MailBoxes::kPacked ? kPackedSuffix : QString();
        // Of the rows of one id (next to each other once sorted) the first
        // stays while its file is there; the rows go in one pass at the end,
        // or where a cancel stops the check.
        std::vector<bool> drop(size_t(table->rowCount()), false);
        const auto dropRows = [&] {
            if (std::find(drop.begin(), drop.end(), true) == drop.end()) return;
            table->removeRows(drop);
            MarkChanged(b);
        };
        for (int row = 1; row <= table->rowCount(); ++row) {
            if (calls_.cancelAsk && calls_.cancelAsk()) {
                dropRows();
                return 0;
            }
            const QString id = table->cell(row, MailRow::kMessageId);
            if (row > 1 && table->cell(row - 1, MailRow::kMessageId) == id) {
                drop[size_t(row - 1)] = true;
                continue;
            }
            const QString original = table->cell(row, MailRow::kOriginalBox);
            if (original.trimmed().isEmpty() || qint64(LVBaseModule::CellNumber(original)) != b) {
                table->setCell(row, MailRow::kOriginalBox, boxNumber);
                MarkChanged(b);
            }
            if (id.isEmpty() || !stored.contains(suffix.isEmpty() ? id : id + suffix)) drop[size_t(row - 1)] = true;
        }
        dropRows();
        NewMailNotice::MailBoxCountSet(b, -1);
    }
    return -1;
}

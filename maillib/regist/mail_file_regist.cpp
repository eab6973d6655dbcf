#include "maillib/regist/mail_file_regist.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/base_mail_bytes.h"
#include "foundation/text/comma_number.h"
#include "foundation/text/md5.h"
#include "foundation/text/msg_string_text.h"
#include "foundation/text/time_module.h"
#include "foundation/truth.h"
#include "maillib/headers/header_build.h"
#include "maillib/headers/header_fields.h"
#include "maillib/headers/header_texts.h"
#include "maillib/headers/mail_date.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/literal_text.h"
#include "maillib/postpet/postpet_reply.h"
#include "maillib/regist/mail_header_info.h"
#include "maillib/regist/regist_lookups.h"
#include "maillib/regist/regist_prompts.h"
#include "maillib/regist/regist_texts.h"
#include "maillib/rows/mail_folder_find.h"
#include "maillib/rows/mail_pet_info.h"
#include "maillib/rows/row_addresses.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"
#include "platform/local_clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace MailModule {

namespace {

namespace Col = MailRow;

constexpr std::int32_t kAnswerAll = 5;
constexpr std::int32_t kAnswerRun = 6;
constexpr std::int32_t kAnswerYes = 6;
constexpr int kDirectionTimeOut = 15;

const QString kCrLf = QStringLiteral("\r\n");

QString text(const char16_t* literal) { return LiteralText(literal); }
QString lzh() { return text(Texts::kLzh); }

bool sameFolder(const QString& file, const QString& folder) {
    return QFileInfo(file).absolutePath() + u'/' == QFileInfo(folder + u'x').absolutePath() + u'/';
}

// The bytes stored under a name in a box: the mail itself, or the member
// of its archive in the packed box. Empty when they cannot be read.
QByteArray storedBytes(int box, const QString& name) {
    QByteArray bytes;
    if (box != MailBoxes::kPacked) {
        BaseModule::MyFileReadRange(RegistLookup::StoredMailPath(box, name), bytes, 0, 0);
        return bytes;
    }
    const QString scratch = WorkFolder() + QStringLiteral(".regist-compare/");
    BaseModule::FolderTreeDelete(scratch, 1);
    if (!QDir().mkpath(scratch)) return bytes;
    QStringList members;
    if (MailEasyOutModule::LzhExtract(0, RegistLookup::StoredMailPath(box, name), scratch, 0, lzh()) == kTrue) {
        const QString member = MailEasyOutModule::LzhFileListGet(0, RegistLookup::StoredMailPath(box, name), scratch, 0, members);
        if (!member.isEmpty()) {
            QFile file(member);
            if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
        }
    }
    BaseModule::FolderTreeDelete(scratch, 1);
    return bytes;
}

// What one registration works on.
struct Work {
    Work(int box, MailRegistRecord& record, const QString& path, bool copyMode, bool prompted, std::int32_t& answer)
        : box(box), record(record), path(path), copyMode(copyMode), prompted(prompted), answer(answer) {}

    int box;
    MailRegistRecord& record;
    QString path;
    bool copyMode;
    bool prompted;
    std::int32_t& answer;

    QString source;          // the mail file read, "" for a mail given as text
    QByteArray bytes;        // the source's bytes
    qsizetype headerStart = 0;
    qsizetype bodyOffset = -1;
    QString added;           // lines put in front of the header
    bool lineEndsMade = false;  // bytes differ from the source's: LF line ends made CR LF
    qint64 access = 0;  // the source's times, which a copy keeps
    qint64 write = 0;

    // Refusals of a file that stays where it is: told, in move mode.
    int refuse(const char16_t* why) const {
        if (!copyMode && !path.isEmpty()) RegistAsk::Refused(text(why) + path);
        return kFalse;
    }

    // The bytes this registration leaves in the box: a completed copy, or
    // the source itself when it is moved (with CR LF line ends).
    QByteArray bytesToStore() const {
        if (source.isEmpty()) return Cp932::encode(record.HeaderText);
        if (!copyMode) return bytes;
        QByteArray body;
        BaseModule::BytesSlice(body, bytes, headerStart, -1);
        return Cp932::encode(added) + body;
    }
};

bool readSource(Work& w) {
    if (w.path.isEmpty()) return true;
    if (w.path.contains(lzh())) {
        if (!BaseModule::FileExists(w.path)) return false;
        MailEasyOutModule::UnlhaCursorSet(0);
        if (MailEasyOutModule::LzhExtract(0, w.path, WorkFolder(), 0, lzh()) != kTrue) return false;
        QStringList members;
        w.source = MailEasyOutModule::LzhFileListGet(0, w.path, WorkFolder(), 0, members);
        if (w.source.isEmpty() || !BaseModule::FileExists(w.source)) return false;
    } else {
        w.source = w.path;
    }
    // The source's times, as they were before the read, go with the copy.
    qint64 creation = 0;
    if (TimeModule::FileTimeGet(w.source, creation, w.access, w.write) != kTrue ||
        BaseModule::MyFileReadRange(w.source, w.bytes, 0, 0) != kTrue)
        return false;
    // A mail saved by a program on Linux ends its lines in LF alone: it is
    // read, and stored, with CR LF.
    if (const qsizetype lf = w.bytes.indexOf('\n'); lf >= 0 && (lf == 0 || w.bytes[lf - 1] != '\r')) {
        w.bytes = JConv::ConvCRLF(w.bytes);
        w.lineEndsMade = true;
    }
    QString header;
    w.bodyOffset = BaseModule::MailHeaderCut(header, w.bytes, kCrLf, 0);
    while (w.headerStart < w.bytes.size() && static_cast<unsigned char>(w.bytes[w.headerStart]) <= 32)
        ++w.headerStart;
    w.record.HeaderText = header;
    return true;
}

void completeHeader(Work& w) {
    using MailEasyOutModule::HeaderValueGet;
    QString& header = w.record.HeaderText;
    if (HeaderValueGet(header, text(MailEasyOutModule::Texts::kDate), kTrue).isEmpty()) {
        const QString line = text(Texts::kDateLineHead) + MailBaseModule::MakeDateHeader() + kCrLf;
        header.prepend(line);
        w.added.prepend(line);
    }
    const QString id = MsgString::QuoteCharDel(MailBaseModule::MessageIdLocalGet(
        MailBaseModule::AngleTextGet(HeaderValueGet(header, text(Texts::kMessageIdField), kTrue))));
    if (id.isEmpty()) {
        QString newId;
        const QString line = MailBaseModule::MakeMessageId(newId, w.record.Domain) + kCrLf;
        header.prepend(line);
        w.added.prepend(line);
    }
}

// The name of a mail asked to keep it (the rebuild's stray: a kill came
// between filing the file and appending its row) that lies in its own box's
// folder under a digest name: the receive run and the family's mail clients
// know the mail by it. "" for any other registration.
QString nameInPlace(const Work& w) {
    if (!w.record.KeepStoredName || w.box == MailBoxes::kPacked || w.source.isEmpty() || w.source != w.path) return {};
    const QString name = QFileInfo(w.source).fileName();
    if (!MD5::IsDigestHex(name) || w.source != RegistLookup::StoredMailPath(w.box, name)) return {};
    return LVBaseModule::FindMailFolder(name, 0, 0) == w.box ? name : QString();
}

// A row of the table names the mail id (letter case ignored). Ids are
// compared as they are, without allocating.
bool hasRowOf(const Table& table, const QString& id) {
    for (int r = 1; r <= table.rowCount(); ++r)
        if (Table::compareText(table.row(r)->cellView(Col::kMessageId), id) == 0) return true;
    return false;
}

// The name the mail is stored under. Two mails share an MSID when their
// digests' cut headers agree; the later one then takes the digest of all
// its bytes, so that neither is lost. found: the box that holds the same
// mail under that name, else 7.
QString storeName(const Work& w, int& found) {
    QString name = w.record.MailId;
    for (int attempt = 0; attempt < 2; ++attempt) {
        found = LVBaseModule::FindMailFolder(name, 0, 0);
        if (found == MailBoxes::kNoMailBox) return name;
        // The source already lying in the box under its name is itself.
        if (!w.source.isEmpty() && w.source == RegistLookup::StoredMailPath(found, name)) return name;
        if (storedBytes(found, name) == w.bytesToStore()) return name;
        name = MD5::DigestHexOfBytes(w.bytesToStore());
    }
    found = MailBoxes::kNoMailBox;
    return name;
}

QString subjectOf(const QString& header) {
    return MailEasyOutModule::HeaderTextGet(header, text(MailEasyOutModule::Texts::kSubject), kTrue, kTrue);
}

// The duplicate message; always a refusal.
int tellDuplicate(Work& w, const QString& promptTitle) {
    if (w.answer == kAnswerAll) return kFalse;
    const QString body = promptTitle + QStringLiteral("\r\n\r\n") + text(Texts::kDupFileHead) + w.path + text(Texts::kDupClose) +
                         kCrLf + text(Texts::kDupTitleHead) + subjectOf(w.record.HeaderText) +
                         text(Texts::kDupClose) + kCrLf + text(Texts::kDupBoxHead) + MailBoxName(w.box) +
                         text(Texts::kDupBoxTail);
    w.answer = RegistAsk::Buttons(body, {text(Texts::kButtonConfirm), text(Texts::kButtonCancel)});
    return kFalse;
}

// Asks about the direction and the registration; false when the mail is
// not to be registered.
bool confirm(Work& w, const QString& promptTitle) {
    using MailEasyOutModule::HeaderTextGet;
    const QString& header = w.record.HeaderText;
    const QString from = HeaderTextGet(header, text(MailEasyOutModule::Texts::kFrom), kTrue, kFalse);
    const QString to = HeaderTextGet(header, text(MailEasyOutModule::Texts::kTo).toLower(), kFalse, kFalse);
    const QString date = MsgString::QuoteCharDel(MailEasyOutModule::MailDateLocalGet(
        MailEasyOutModule::HeaderValueGet(header, text(MailEasyOutModule::Texts::kDate), kTrue)));
    const QString message =
        promptTitle + QStringLiteral("\r\n\r\n") + MailSummaryGet(subjectOf(header), from, to, date, false) + kCrLf;

    const bool ours = LVModule::AcountRowFind(from, 0) > 0;
    const char16_t* word = nullptr;
    if ((w.box == MailBoxes::kReceive || w.box == MailBoxes::kReceived) && ours) word = Texts::kDirectionSend;
    if ((w.box == MailBoxes::kSend || w.box == MailBoxes::kSent) && !ours) word = Texts::kDirectionReceive;
    if (word) {
        RegistAsk::Ok(message + text(Texts::kOtherDirectionHead) + text(word) + text(Texts::kOtherDirectionTail) +
                          kCrLf + text(Texts::kUseMemoBox),
                      kDirectionTimeOut);
        return false;
    }
    w.answer = RegistAsk::RunSkip(message + text(Texts::kRegisterAsk));
    return w.answer == kAnswerRun || w.answer == kAnswerAll;
}

}  // namespace

QString MailBoxName(int box) {
    if (box < MailBoxes::kReceive || box > MailBoxes::kMemo) return text(Texts::kOtherBoxName);
    return QString::fromUtf16(Texts::kBoxNames[box]);
}

int MailFileRegist(Table& table, int box, MailRegistRecord& record, const QString& path, std::int16_t stampAccess,
                   std::int16_t copyMode, std::int16_t saveIndex, const QString& promptTitle, std::int32_t& answer) {
    // The dates of one registration (the mail's, the present) share one look at the zone.
    const LocalClock::ZoneChecked zone;
    Work w(box, record, path, copyMode != 0, !promptTitle.isEmpty() && copyMode != 0, answer);

    // Source, header and sender.
    if (!readSource(w)) return w.refuse(Texts::kRefusedUnreadable);
    // A draft is unfinished by nature: the memo box takes one without a sender.
    if (!w.source.isEmpty() && box != MailBoxes::kMemo &&
        MailEasyOutModule::HeaderValueGet(record.HeaderText, text(MailEasyOutModule::Texts::kFrom), kTrue).isEmpty())
        return w.refuse(Texts::kRefusedNoSender);
    completeHeader(w);
    record.MailId = MD5::MD5TextGet(record.HeaderText + kCrLf);

    // Duplicates.
    int found = MailBoxes::kNoMailBox;
    const QString inPlace = nameInPlace(w);
    if (!inPlace.isEmpty() && !record.NoRowNamesIt && hasRowOf(table, inPlace)) return kFalse;
    const QString name = inPlace.isEmpty() ? storeName(w, found) : inPlace;
    if (found != MailBoxes::kNoMailBox && record.StoreAt.isEmpty()) {
        if (w.prompted) return tellDuplicate(w, promptTitle);
        Table* foundTable = TableList(found);
        const int known = foundTable ? LVBaseModule::FindRow(*foundTable, Col::kMessageId, name, 0) : 0;
        if (known > 0) {
            if (!w.copyMode && !w.source.isEmpty()) {
                if (!sameFolder(w.source, MailBoxPath(found))) {
                    BaseModule::FileDeleteSilent(w.source);
                } else {
                    foundTable->setCell(known, Col::kMessageId, name);
                    TableChangedFlags[found] = kTrue;
                }
            }
            return kFalse;
        }
    }
    record.MailId = name;

    if (w.prompted && answer != kAnswerAll && !confirm(w, promptTitle)) return kFalse;

    // The row.
    const int row = table.addRow(QString());
    table.setCell(row, Col::kMessageId, name);
    QString keep = QStringLiteral("-");
    record.PostPetFlag = MailHeaderInfoSet(box, table, row, record.HeaderText, record.Domain, keep);

    // The file, under its final name, before the row reaches the index file.
    const QString target = record.StoreAt.isEmpty() ? RegistLookup::StoredMailPath(box, name) : record.StoreAt;
    const QString plainTarget = MailBoxPath(box) + name;
    const QString workCopy = WorkFolder() + name;
    QString sizeFile = target;
    qint64 storedSize = -1;  // known without asking the file system when this call wrote it
    bool stored = false;       // this call wrote target (to take back on failure)
    bool sourceMoved = false;  // the source now lies at plainTarget
    bool deleteSourceAfter = false;
    bool storeRan = true;
    // A row appended at once names the file: it must be on the disk first.
    const AtomicFile::Sync sync = record.SyncLater && saveIndex != kTrue ? AtomicFile::Sync::Later : AtomicFile::Sync::Now;
    if (w.copyMode) {
        // The packed box takes a working copy first, packed afterwards.
        const QString written = box == MailBoxes::kPacked ? workCopy : target;
        const bool same = !w.source.isEmpty() && written.compare(w.source, Qt::CaseInsensitive) == 0;
        // Nothing of that name was found in any box: the target is free.
        if (!same && found != MailBoxes::kNoMailBox && record.StoreAt.isEmpty() && BaseModule::FileExists(target)) {
            if (RegistAsk::YesNo(text(Texts::kOverwriteAsk)) == kAnswerYes)
                BaseModule::FileDeleteSilent(target);
            else
                storeRan = false;
        }
        if (box == MailBoxes::kPacked) sizeFile = workCopy;
        const bool write = !same && (storeRan || box == MailBoxes::kPacked);
        const QByteArray out = write ? w.bytesToStore() : QByteArray();
        if (write) storedSize = out.size();
        // The copy keeps the source's times. A name found free is written
        // as a new file; one taken meanwhile is replaced as before.
        const int wrote = !write            ? kTrue
                          : w.source.isEmpty() ? BaseModule::MyFileWrite(written, out)
                          : found == MailBoxes::kNoMailBox &&
                                    BaseModule::MyFileCreateTimed(written, out, w.access, w.write, sync) == kTrue
                              ? kTrue
                              : BaseModule::MyFileWriteTimed(written, out, w.access, w.write);
        if (wrote != kTrue) {
            table.removeRow(row);
            return w.refuse(Texts::kRefusedNotStored);
        }
        if (storeRan && box == MailBoxes::kPacked) {
            if (MailEasyOutModule::LzhPack(0, written, plainTarget, 0, lzh()) != kTrue) {
                table.removeRow(row);
                return w.refuse(Texts::kRefusedNotStored);
            }
            stored = true;
        } else if (storeRan && !same) {
            stored = true;
        }
    } else if (!w.source.isEmpty() && w.source != target) {
        if (found != MailBoxes::kNoMailBox && BaseModule::FileExists(target)) {
            deleteSourceAfter = true;  // the same mail is there already
        } else if (box == MailBoxes::kPacked) {
            // The archive's member is named by the MSID, as the display files
            // of a packed mail are named after it: packed from a copy of
            // that name in the work folder.
            if (BaseModule::MyFileWriteTimed(workCopy, w.bytes, w.access, w.write) != kTrue ||
                MailEasyOutModule::LzhPack(0, workCopy, plainTarget, kTrue, lzh()) != kTrue) {
                BaseModule::FileDeleteSilent(workCopy);
                table.removeRow(row);
                return w.refuse(Texts::kRefusedNotStored);
            }
            stored = true;
            deleteSourceAfter = true;
        } else if (w.lineEndsMade) {
            // Not the source's bytes: written anew, the source deleted once indexed.
            const int wrote = found == MailBoxes::kNoMailBox ? BaseModule::MyFileCreateTimed(target, w.bytes, w.access, w.write, sync)
                                              : BaseModule::MyFileWriteTimed(target, w.bytes, w.access, w.write);
            if (wrote != kTrue) {
                table.removeRow(row);
                return w.refuse(Texts::kRefusedNotStored);
            }
            stored = true;
            storedSize = w.bytes.size();
            deleteSourceAfter = true;
        } else {
            if (BaseModule::FileMoveRetry(w.source, plainTarget) != kTrue) {
                table.removeRow(row);
                return w.refuse(Texts::kRefusedNotStored);
            }
            sourceMoved = true;
            storedSize = w.bytes.size();
        }
    }
    if (storeRan && !w.source.isEmpty() && record.PostPetFlag == 1 && w.bodyOffset >= 2)
        record.HeaderText += Cp932::decode(QByteArrayView(w.bytes).sliced(w.bodyOffset - 2));

    // Cells.
    if (stampAccess == kTrue) table.setCell(row, Col::kLastAccess, MsgString::NowTextGet());
    LVModule::MailPetInfoSet(table, row, MailBoxPath(box), record.HeaderText);
    if (storedSize < 0) {
        const QFileInfo sized(sizeFile);
        if (sized.exists()) storedSize = sized.size();
    }
    table.setCell(row, Col::kSize, storedSize >= 0 ? AllDEF::CommaNumFormat(storedSize) : QString());
    if (box == MailBoxes::kSend) {
        const int account = LVModule::AcountRowFind(table.cell(row, Col::kFrom), 0);
        if (account > 0) table.setCell(row, Col::kMasterAcountId, RegistLookup::AccountIdOf(account));
    }

    // The row; without it the stored copy is taken back and a moved source returns.
    if (saveIndex == kTrue && !LVModule::AppendTableRow(table, row, TableFileName(box))) {
        table.removeRow(row);
        if (stored) BaseModule::FileDeleteSilent(target);
        // A source that cannot go back stays in the box's folder, where the
        // next consistency check registers it: it is never lost.
        if (sourceMoved) (void)BaseModule::FileMoveRetry(plainTarget, w.source);
        return w.refuse(Texts::kRefusedNotStored);
    }
    if (deleteSourceAfter) BaseModule::FileDeleteSilent(w.source);
    record.Row = static_cast<std::int16_t>(row);
    // A mail stored aside is answered once its caller has put it in place.
    if (box == MailBoxes::kSend && PostPetAutoReplySetting == 1 && record.StoreAt.isEmpty())
        PostPetAutoReply(MailBoxes::kSend, table, row);
    return kTrue;
}

}  // namespace MailModule

#include "proxy/screening/incoming_screening.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/files/plain_file_name.h"
#include "foundation/files/write_cause.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/list_box.h"
#include "foundation/tables/pattern_match.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/comma_number.h"
#include "foundation/text/mail_address.h"
#include "foundation/text/md5.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/regist/mail_header_info.h"
#include "maillib/regist/regist_lookups.h"
#include "maillib/rows/row_icons.h"
#include "proxy/core/proxy_options.h"
#include "proxy/receive/exact_find.h"
#include "proxy/receive/ownerless_row.h"
#include "proxy/receive/receive_services.h"
#include "proxy/screening/screening_texts.h"
#include "proxy/screening/spam_notice.h"

#include <QDateTime>
#include <QFile>

namespace {

namespace T = ScreeningTexts;

constexpr int kPopUpSlot = 5;

// Cells of the spam table.
namespace Spam {
constexpr int kState = 0, kTitle = 1, kFrom = 2, kSize = 3, kDate = 4, kDomain = 5, kMsid = 6, kUidl = 7;
}
// Cells of a mail row the screening reads or fills besides MailRow's.
// Cells of the account row.

// A header ends at the first empty line; a mail without one is all header.
// Read only so far (at most this much) when comparing two mails' headers.
constexpr qint64 kHeaderReadLimit = 1 << 20;
// A packed mail's archive is read whole into memory. One longer than this,
// or a mail in it that unpacks to more, is not read: its mail counts as not
// stored, so it is fetched again rather than deleted on the provider.
constexpr qint64 kMostArchiveBytes = qint64(256) << 20;

QByteArray HeaderCut(const QByteArray& bytes) {
    qsizetype end = bytes.indexOf("\r\n\r\n");
    const qsizetype lfEnd = bytes.indexOf("\n\n");
    if (end < 0 || (lfEnd >= 0 && lfEnd < end)) end = lfEnd;
    return end < 0 ? bytes : bytes.left(end);
}

QByteArray HeaderBytes(const QString& path) {
    QByteArray bytes;
    BaseModule::MyFileReadRange(path, bytes, 0, kHeaderReadLimit - 1);
    return HeaderCut(bytes);
}

// The header of the mail a box holds under msid. A packed one (in 圧縮, or
// its archive moved on to 削除) is read from its archive's member of that
// name, which must unpack whole and sound.
QByteArray StoredHeaderBytes(int box, const QString& msid) {
    const QString file = RegistLookup::MailFileInBox(box, msid);
    if (file == MailBoxPath(box) + msid) return HeaderBytes(file);
    return HeaderCut(MailEasyOutModule::LzhMemberHead(file, msid, kHeaderReadLimit, kMostArchiveBytes));
}

// The first entry whose pattern the text matches (as a wildcard pattern, or
// contained in the text ignoring case); -1 when none.
int PatternFind(const ListBox& patterns, const QString& text) {
    for (int i = 0; i < patterns.count(); ++i)
        if (AllDEF::PatternMatchChk(text, patterns.text(i))) return i;
    return -1;
}

// The rule of the first pattern of the list that the text matches.
bool PatternRule(const ListBox* patterns, const QString& text, const QString& word, IncomingScreening::Rule& rule) {
    const int i = patterns ? PatternFind(*patterns, text) : -1;
    if (i < 0) return false;
    rule.word = word;
    rule.value = text;
    rule.deleteFlag = patterns->itemData(i) != 0;
    return true;
}

QString NowText(qint64 minusDays = 0) {
    return QDateTime::currentDateTime().addDays(-minusDays).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

QString NoticePath(const QString& msid) { return MailBoxPath(MailBoxes::kSpam) + msid; }

// The notice file and the work files of a held message.
void HeldFilesDelete(const QString& msid, bool notice) {
    if (!PlainFileName::IsPlain(msid)) return;
    if (notice) QFile::remove(NoticePath(msid));
    BaseModule::FileDeleteSilent(WorkFolder() + msid + QLatin1Char('*'));
}

}  // namespace

IncomingScreening::IncomingScreening(ReceiveServices& services, const ProxyOptions& options)
    : services_(services), options_(options) {}

// A row of the receive, received, deleted or packed box that holds this
// very mail: the same header bytes, and the same UIDL where the row and the
// message both have one of the same account. An MSID or a UIDL shared by a
// different mail does not count, so that mail is never deleted on the server
// for the stored one. A mail the start's tidying packed is as stored as one
// of 受信済: while its provider still holds it, it is never fetched again.
// Without the provider's header (headerSeen false) the caller has matched
// the UIDL and the size; a delete then waits for it.
int IncomingScreening::StoredResult(const QString& aid, const QString& msid, const QString& uidl,
                                    const QString& headerFile, int options, bool headerSeen, int& receiveRow) const {
    receiveRow = 0;
    QByteArray header;
    bool headerRead = false;
    for (const int box : {MailBoxes::kReceive, MailBoxes::kReceived, MailBoxes::kDeleted, MailBoxes::kPacked}) {
        const Table* table = TableList(box);
        if (!table) continue;
        for (int row = ExactFind::Row(*table, {{MailRow::kMessageId, msid}}); row > 0;
             row = ExactFind::Row(*table, {{MailRow::kMessageId, msid}}, row)) {
            const QString rowUidl = table->cell(row, MailRow::kUidl);
            const bool uidlsMeet =
                !uidl.isEmpty() && !rowUidl.isEmpty() && table->cell(row, MailRow::kMasterAcountId) == aid;
            if (uidlsMeet && rowUidl != uidl) continue;
            if (headerSeen || !uidlsMeet) {
                if (!headerRead) {
                    header = HeaderBytes(headerFile);
                    headerRead = true;
                }
                if (header.isEmpty() || StoredHeaderBytes(box, msid) != header) continue;
            }
            int result = ScreenResult::kDelete;
            if ((options & AccountOptions::kKeepOnServer) != 0) {
                const int days = ProxyOptionStore::LeadingInt(
                    ExactFind::AccountCell(ExactFind::AccountRow(aid), AcountRow::kKeepDays));
                if (table->cell(row, MailRow::kDate) >= NowText(days)) result = ScreenResult::kHold;
            }
            if (box == MailBoxes::kReceive) receiveRow = row;
            return result == ScreenResult::kDelete && !headerSeen ? ScreenResult::kAskHeader : result;
        }
    }
    return -1;
}

IncomingScreening::Rule IncomingScreening::Rules(const Table& list, int row, qint64 size, int timeOutFlag) const {
    Rule rule;
    const QString subject = list.cell(row, MailRow::kTitle);
    if (timeOutFlag == -1) {
        rule.word = T::kRuleTimeOut;
        rule.value = subject;
        return rule;
    }
    const QString address = AllDEF::MailAddressGet(list.cell(row, MailRow::kFrom), 0);
    if (!address.isEmpty() && PatternRule(SpamList(1), address, T::kRuleSender, rule)) return rule;
    if (PatternRule(SpamList(0), subject, T::kRuleTitle, rule)) return rule;
    if (options_.spamSize > 0 && double(size) / 1024.0 > double(options_.spamSize)) rule.word = T::kRuleSize;
    return rule;
}

int IncomingScreening::MeiwakuMailChk(Table& list, int& outRow, const QString& domain, const QString& aid,
                                      qint64 size, const QString& headerFile, QString& msid,
                                      const QString& uidl, int options, int timeOutFlag, bool headerSeen) {
    outRow = 0;
    // Read only where it is needed: a copy found by its UIDL may be a packed
    // mail's archive, which the stored check takes by that UIDL.
    QString headerText;
    bool headerTextRead = false;
    if (msid.isEmpty()) {
        BaseModule::MyFileRead(headerFile, headerText);
        headerTextRead = true;
        msid = MD5::MD5TextGet(headerText);
    }

    int storedRow = 0;
    const int stored = StoredResult(aid, msid, uidl, headerFile, options, headerSeen, storedRow);
    if (stored >= 0) {
        // Only the provider's own header shows the stored mail to be its copy.
        Table* receive = headerSeen && storedRow > 0 ? TableList(MailBoxes::kReceive) : nullptr;
        if (receive && !OwnerlessRow::Claim(services_, *receive, storedRow, aid, uidl)) return ScreenResult::kHold;
        return stored;
    }
    if (!headerTextRead) BaseModule::MyFileRead(headerFile, headerText);

    const int row = list.addRow(QString());
    list.setCell(row, MailRow::kMessageId, msid);
    QString keep = QStringLiteral("-");
    MailModule::MailHeaderInfoSet(MailBoxes::kReceive, list, row, headerText, domain, keep);
    list.setCell(row, MailRow::kSize, AllDEF::CommaNumFormat(size));
    list.setCell(row, MailRow::kMasterAcountId, aid);
    if (!uidl.isEmpty()) list.setCell(row, MailRow::kUidl, uidl);
    msid = list.cell(row, MailRow::kMessageId);

    Table* spam = TableList(MailBoxes::kSpam);
    const int entry = spam ? ExactFind::Row(*spam, {{Spam::kMsid, msid}, {Spam::kDomain, domain}}) : 0;

    const bool headersOnly = (options & AccountOptions::kHeadersOnly) != 0;
    Rule rule;
    bool toFetch = true;
    if (headersOnly || options_.spamMode == 1) {
        rule = Rules(list, row, size, timeOutFlag);
        toFetch = rule.word.isEmpty() && !headersOnly;
    } else if (entry == 0) {
        outRow = row;
        return ScreenResult::kFetch;
    }

    const int result = entry == 0 ? NewEntry(list, row, rule, toFetch, domain, msid, uidl, headerText, headerSeen)
                                  : KnownEntry(entry, rule, toFetch, domain, msid, timeOutFlag, headerSeen);
    if (result != ScreenResult::kFetch)
        list.removeRow(row);
    else
        outRow = row;
    return result;
}

int IncomingScreening::NewEntry(Table& list, int row, const Rule& rule, bool toFetch, const QString& domain,
                                const QString& msid, const QString& uidl, const QString& headerText,
                                bool headerSeen) {
    if (toFetch) return ScreenResult::kFetch;
    if (rule.deleteFlag && !headerSeen) return ScreenResult::kAskHeader;
    Table* spam = TableList(MailBoxes::kSpam);
    if (!spam) return ScreenResult::kHold;
    const QString state = rule.deleteFlag ? T::kDeleteWaiting : T::kHeld;
    const int result = rule.deleteFlag ? ScreenResult::kDelete : ScreenResult::kHold;
    if (!rule.deleteFlag && PlainFileName::IsPlain(msid)) {
        // The mail is held all the same; its notice is missing from the view.
        const WriteResult written =
            SpamNotice::Write(NoticePath(msid), headerText,
                              SpamNotice::NoticeText(rule.word, rule.value, list.cell(row, MailRow::kBoundary)));
        if (!written) LogFileFailure(WriteCause::Told(T::kNoticeNotSaved + NoticePath(msid), written.error()));
    }
    const int entry = spam->addRow(state);
    spam->setCell(entry, Spam::kTitle, list.cell(row, MailRow::kTitle));
    spam->setCell(entry, Spam::kFrom, list.cell(row, MailRow::kFrom));
    spam->setCell(entry, Spam::kSize, list.cell(row, MailRow::kSize));
    spam->setCell(entry, Spam::kDate, list.cell(row, MailRow::kDate));
    spam->setCell(entry, Spam::kDomain, domain);
    spam->setCell(entry, Spam::kMsid, msid);
    if (!uidl.isEmpty()) spam->setCell(entry, Spam::kUidl, uidl);
    LVBaseModule::SetServerRowIcon(*spam, entry, state, 1);
    // A row the file did not take stays to be saved (the failure is told).
    TableChangedFlags[MailBoxes::kSpam] = LVModule::AppendTableRow(*spam, entry, TableFileName(MailBoxes::kSpam)) ? 0 : -1;
    services_.MailBoxCountSet(MailBoxes::kSpam);
    if (Table* shown = services_.ShownSpamList()) LVModule::CopyRow(*shown, *spam, entry, -1, -1);
    return result;
}

int IncomingScreening::KnownEntry(int entry, const Rule& rule, bool toFetch, const QString& domain,
                                  const QString& msid, int timeOutFlag, bool headerSeen) {
    Table& spam = *TableList(MailBoxes::kSpam);
    int result = ScreenResult::kHold;
    if (rule.deleteFlag) {
        result = ScreenResult::kDelete;
    } else if (timeOutFlag == -1) {
        spam.setCell(entry, Spam::kState, T::kHeld);
        LVBaseModule::SetServerRowIcon(spam, entry, T::kHeld, 1);
        TableChangedFlags[MailBoxes::kSpam] = -1;
    } else if (toFetch) {
        result = ScreenResult::kFetch;
    } else {
        const QString state = spam.cell(entry, Spam::kState);
        if (state == T::kDeleteWaiting) result = ScreenResult::kDelete;
        else if (state == T::kFetchWaiting) result = ScreenResult::kFetch;
    }
    // The entry stays until the provider's header shows it is this mail.
    if (result == ScreenResult::kDelete && !headerSeen) return ScreenResult::kAskHeader;

    if (Table* shown = services_.ShownSpamList()) {
        const int shownRow = ExactFind::Row(*shown, {{Spam::kMsid, msid}, {Spam::kDomain, domain}});
        if (result != ScreenResult::kHold && shownRow > 0) shown->removeRow(shownRow);
        if (result == ScreenResult::kHold && shownRow == 0) LVModule::CopyRow(*shown, spam, entry, -1, -1);
    }
    const bool removed = result != ScreenResult::kHold;
    if (removed) {
        spam.removeRow(entry);
        TableChangedFlags[MailBoxes::kSpam] = -1;
        if (result == ScreenResult::kDelete)
            services_.AllComSend(kPopUpSlot, {T::kPopUpRefresh, msid, T::kPopUpSpamBox});
    }
    services_.MailBoxCountSet(MailBoxes::kSpam);
    if (TableChangedFlags[MailBoxes::kSpam] == -1) {
        SaveSpamTable();
        if (removed && PlainFileName::IsPlain(msid)) QFile::remove(NoticePath(msid));
    }
    return result;
}

void IncomingScreening::SaveSpamTable() {
    if (const Table* spam = TableList(MailBoxes::kSpam)) {
        // A failed save keeps the mark, so the next save of changed tables tries again.
        if (LVBaseModule::SaveTableFile(*spam, TableFileName(MailBoxes::kSpam), 1, -1)) TableChangedFlags[MailBoxes::kSpam] = 0;
    }
}

void IncomingScreening::ShownSpamRowRemove(const QString& msid, const QString& domain) {
    Table* shown = services_.ShownSpamList();
    if (!shown) return;
    if (const int row = ExactFind::Row(*shown, {{Spam::kMsid, msid}, {Spam::kDomain, domain}})) shown->removeRow(row);
}

void IncomingScreening::MeiwakuMailChkOut(const QString& msid, const QString& domain) {
    Table* spam = TableList(MailBoxes::kSpam);
    const int entry = spam ? ExactFind::Row(*spam, {{Spam::kMsid, msid}}) : 0;
    if (entry == 0) return;
    spam->removeRow(entry);
    TableChangedFlags[MailBoxes::kSpam] = -1;
    SaveSpamTable();
    HeldFilesDelete(msid, false);
    ShownSpamRowRemove(msid, domain);
    services_.MailBoxCountSet(MailBoxes::kSpam);
}

void IncomingScreening::MeiwakuMailRightChk(const QString& domain) {
    Table* spam = TableList(MailBoxes::kSpam);
    if (!spam) return;
    bool changed = false;
    for (int row = 1; row <= spam->rowCount();) {
        if (spam->cell(row, Spam::kDomain) != domain || spam->cell(row, Spam::kState) == T::kHeld) {
            ++row;
            continue;
        }
        const QString msid = spam->cell(row, Spam::kMsid);
        if (PlainFileName::IsPlain(msid) && QFile::exists(NoticePath(msid))) HeldFilesDelete(msid, true);
        spam->removeRow(row);
        changed = true;
    }
    if (changed) {
        TableChangedFlags[MailBoxes::kSpam] = -1;
        SaveSpamTable();
    }
}

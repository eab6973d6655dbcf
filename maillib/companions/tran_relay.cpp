/*
 * Passes a companion's request on to the program that serves it and does the main program's share
 * around it. TranRelay reads the record in the line, chooses the target by its kind and fills in
 * what the viewer needs; a request for a mail client goes to MailerOfMailExec instead. After a
 * viewer request, MailOpenedSet marks the mail read. Mails are known by file name here: the
 * folders are searched for the box, then the box's table for the row.
 */
#include "maillib/companions/tran_relay.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/dtalker_module.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/companion_texts.h"
#include "maillib/companions/main_options.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/companions/record_senders.h"
#include "maillib/mailers/mailer_exec.h"
#include "maillib/rows/row_addresses.h"
#include "maillib/rows/mail_folder_find.h"

namespace {

// The row of a stored mail in its box's table; 0 when none.
int mailRowOf(int box, const QString& mailId) {
    const Table* table = TableList(box);
    return table ? LVBaseModule::FindRow(*table, MailRow::kMessageId, mailId, 0) : 0;
}

}  // namespace

namespace Companions {

void TranRelay(const QString& line) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    CompanionRecord record;
    QOR_Module::CompanionRecordRead(tab < 0 ? QString() : line.mid(tab + 1), record, -1);
    // Two letters decide, so "Mail" is compared as "Ma"; an unknown kind is dropped without a
    // notice.
    const QString kind = record.Kind.trimmed().left(2);
    int target = -1;
    QString openedMail;
    if (kind == u"Ma") {
        target = SlotMailH;
        // The viewer answers from this address: a whole one, never the domain alone.
        if (record.SenderAddress.isEmpty()) record.SenderAddress = LVBaseModule::DefaultSenderAddress();
        // A companion names the mail by its file name here; the viewer wants the
        // user's HTML-conversion code in its place.
        openedMail = record.OptionText;
        const int box = LVBaseModule::FindMailFolder(openedMail, 0, 0);
        // A number above kLastMail is no mail box, so no table is looked up and the default code
        // is used.
        const Table* table = box <= MailBoxes::kLastMail ? TableList(box) : nullptr;
        record.OptionText = table ? MailRowHtmlInfo(*table, mailRowOf(box, openedMail)) : ChannelWord::DefaultHtmlInfo;
    } else if (kind == u"Se") {
        target = SlotMailS;
    } else if (kind == u"Sp") {
        if (DTalkerModule::DTalkerChk() == 0) return;
        // A family member asked for it: say why nothing is read, and where
        // speech is switched on.
        if (MainOptions::Current().dtalk == 0) {
            MainProgramCall::Notice(CompanionTexts::kSpeechOff);
            return;
        }
        target = SlotSpeak;
    } else if (kind == u"Me") {
        MailerOfMailExec(MainRun::State().mainWindowHandle, record.FilePath);
        return;
    } else {
        return;
    }
    if (TaskActiveChkAndStart(target)) {
        // Set before the line goes out; set afterwards, it could overwrite a state that the answer
        // brought meanwhile.
        SlotStates[target] = SlotStateWait;
        QOR_Module::ChannelDataSet(SlotMain, QOR_Module::CompanionRecordMake(record.Kind, record), target);
    }
    // Needs the name saved earlier, as OptionText holds the HTML-conversion code by now.
    if (target == SlotMailH) MailOpenedSet(openedMail);
}

void MailerOfMailExec(quint64 window, const QString& mailId) {
    const int box = LVBaseModule::FindMailFolder(mailId, 0, 0);
    if (box > MailBoxes::kLastMail) return;
    Table* table = TableList(box);
    const Table* users = TableList(MailBoxes::kUsers);
    const Table* mailers = TableList(MailBoxes::kMailers);
    if (!table || !users || !mailers) return;
    const int row = mailRowOf(box, mailId);
    // Stays 0 when the mail has no row, no user was found or the look-up failed; MailerExec is
    // then called with 0.
    int mailerRow = 0;
    if (row > 0) {
        // Boxes 2 and up are looked up as sent mail (1), boxes 0 and 1 as received mail (0).
        const int user = MainProgramCall::MailUserLookup(box > 1 ? 1 : 0, row, *table);
        if (user > 0 && (user & 0x8000) == 0) {
            const QString mailerId = LVBaseModule::GetCell(*users, user, UserRow::kMailerId);
            mailerRow = LVBaseModule::FindRow(*mailers, MailerRow::kMailerId, mailerId, 0);
        }
    }
    MailModule::MailerExec(window, mailerRow);
}

void MailOpenedSet(const QString& mailId) {
    if (mailId.isEmpty()) return;
    const int box = LVBaseModule::FindMailFolder(mailId, 0, 0);
    if (box > MailBoxes::kLastMail) return;
    // For a mail in box 0 the blinking stops even if its row is not found; marking it read needs
    // the row.
    if (box == 0) MainProgramCall::TrayBlinkStop();
    if (const int row = mailRowOf(box, mailId); row > 0) MainProgramCall::MarkMailRead(box, row);
}

}  // namespace Companions

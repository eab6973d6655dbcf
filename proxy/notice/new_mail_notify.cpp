/*
 * Compares the boxes' row counts with those kept from the last announcing call and turns growth
 * into tray, sound, pop-up, pet and speech notices. NewMailNotify refreshes the captions and tree
 * counts, keeps the new counts and, for received mail, gives the blink timer its interval. The
 * timer's ticks then alternate the tray picture until the blinking is stopped, which an empty
 * receive side does by itself.
 */
#include "proxy/notice/new_mail_notify.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_file_scan.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/companions/main_options.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/companions/record_senders.h"
#include "proxy/core/main_form_port.h"
#include "proxy/notice/box_counts.h"
#include "proxy/notice/notice_texts.h"
#include "store/marks/mail_marks.h"
#include "store/requests/companion_asks.h"
#include "store/sound/event_sound.h"
#include "store/tree/tree_window.h"

namespace NewMailNotice {

NoticeState& State() {
    static NoticeState state;
    return state;
}

// Without this the last counts are 0, and the first announcing call would take mail already stored
// for newly arrived.
void NoticeCountsTake() {
    NoticeState& n = State();
    n.lastRecvCount = BoxRowCount(MailBoxes::kReceive);
    n.lastSpamCount = BoxRowCount(MailBoxes::kSpam);
    n.lastSendCount = BoxRowCount(MailBoxes::kSend);
}

namespace {

constexpr int kBlinkMs = 1000;
constexpr int kNewMailSound = 6;
constexpr int kPetNewMail = 2;

// The receive side grew with unread or spam mail: blink, list, tell the pet.
void AnnounceReceived(MainFormPort& form) {
    form.FlashTimer().setInterval(kBlinkMs);
    TreeModule::RecvListSave(0);
    if (form.Options().popUpMode != 0) {
        Companions::PopUpReq(MailBoxPath(MailBoxes::kReceive), TableFileName(MailBoxes::kReceive), 0, QString());
        form.PopUpButtonSet(1);
    }
    if (MainOptions::Current().petUse == 1) TreeModule::WandrelNotice(kPetNewMail, 0, -1, -1, -1, QString(), -1);
}

}  // namespace

void NewMailNotify(int sendSide, int quiet) {
    MainFormPort* form = ProxyModule::MainForm();
    if (!form) return;
    const bool announce = quiet == 0;
    int n = 0;
    int m = 0;
    int oldN = 0;
    int oldM = 0;
    const QString word = sendSide != 0 ? NoticeTexts::kSendWord : NoticeTexts::kRecvWord;
    if (sendSide != 0) {
        n = BoxRowCount(MailBoxes::kSend);
        form->SendCaptionSet(NoticeTexts::CountCaption(word, n));
        if (announce) {
            // The old count is read before the new one replaces it, so the same growth is
            // announced once.
            oldN = State().lastSendCount;
            State().lastSendCount = n;
        }
    } else {
        n = BoxRowCount(MailBoxes::kReceive);
        m = BoxRowCount(MailBoxes::kSpam);
        if (announce) {
            form->RecvCaptionSet(NoticeTexts::CountCaption(word, n));
            oldN = State().lastRecvCount;
            oldM = State().lastSpamCount;
            State().lastRecvCount = n;
            State().lastSpamCount = m;
        }
    }

    MailBoxCountSet(sendSide != 0 ? MailBoxes::kSend : MailBoxes::kReceive, -1);

    QString key;
    // On the send side m stays 0, so n alone decides; on the receive side spam alone is enough to
    // count as mail.
    if (n < 1 && m < 1) {
        key = sendSide != 0 ? NoticeTexts::kSendEmpty : NoticeTexts::kRecvEmpty;
        if (sendSide == 0) {
            if (form->Options().popUpMode != 0) form->PopUpButtonSet(0);
            FlashTimerStop();
        }
    } else {
        key = sendSide != 0 ? NoticeTexts::kSendMail : NoticeTexts::kRecvMail;
        if (announce && (oldN < n || oldM < m)) {
            // Growth alone does not start the blinking: some row of the receive box must be
            // unread, or spam must have grown. Otherwise only the sound or beep and the speech
            // follow.
            if (sendSide == 0 && (UnreadMailChk() != 0 || oldM < m)) AnnounceReceived(*form);
            if (sendSide == 0 && form->Options().wave != 0 && TreeModule::SoundDeviceAvailable())
                TreeModule::PlayEventSound(kNewMailSound);
            else
                MainProgramCall::Beep();
            Companions::SpeakReq(NoticeTexts::AddedSpeech(word, n - oldN));
        }
    }
    if (n != oldN && sendSide == 0 && announce) form->TrayPictureSet(key);
    TreeModule::Window().countPanelSet(sendSide != 0 ? 1 : 0, NoticeTexts::CountCaption(word, n), key);
    if (sendSide != 0) form->SendEnabledSet(n > 0);
}

void FlashTimerStop() {
    MainFormPort* form = ProxyModule::MainForm();
    if (!form) return;
    TickTimer& timer = form->FlashTimer();
    if (timer.interval() <= 0) return;
    // The interval goes to 0 before the tick below, which reads it to choose the steady picture
    // over a blinking one.
    timer.setInterval(0);
    // One last tick at interval 0 leaves the steady picture.
    FlashTimerTick();
}

void FlashTimerTick() {
    MainFormPort* form = ProxyModule::MainForm();
    if (!form || MainRun::State().endingFlag == 1) return;
    TickTimer& timer = form->FlashTimer();
    if (!timer.enabled()) return;
    // Switched off while the pictures change, so that a tick arriving meanwhile returns at the
    // check above; the last line switches it on again.
    timer.setEnabled(false);
    QString key;
    bool flash = false;
    // At interval 1000, phase 0 shows the mail picture and sets -1; the next tick shows the empty
    // one and sets 0 again. The row count chooses the picture only at interval 0.
    if (State().blinkPhase != 0 || timer.interval() <= 0) {
        State().blinkPhase = 0;
        key = timer.interval() == 0 && BoxRowCount(MailBoxes::kReceive) > 0 ? NoticeTexts::kRecvMail
                                                                     : NoticeTexts::kRecvEmpty;
    } else {
        State().blinkPhase = -1;
        key = NoticeTexts::kRecvMail;
        flash = true;
    }
    form->TrayPictureSet(key);
    form->CaptionFlash(flash);
    timer.setEnabled(true);
}

int UnreadMailChk() {
    const Table* recv = TableList(MailBoxes::kReceive);
    if (!recv) return 0;
    for (int row = 1; row <= recv->rowCount(); ++row)
        if (recv->cell(row, MailRow::kLastAccess).size() < 4) return -1;
    return 0;
}

int BoxRowCount(int box) { return TableFile::StoredRowCount(box); }

}  // namespace NewMailNotice

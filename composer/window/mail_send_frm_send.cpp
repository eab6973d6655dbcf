// Sending, saving as a memo and closing a compose window.
#include "composer/rules/postpet_hand_over.h"
#include "composer/rules/reply_rules.h"
#include "composer/window/compose_texts.h"
#include "composer/window/mail_send_frm.h"
#include "foundation/text/mail_address.h"
#include "maillib/msg_string.h"

#include <optional>

namespace ComposeWindow {

// Collects a line for each empty field before showing one message, so the user sees all that is
// missing at once. White space alone counts as empty.
bool MailSendFrm::ChkAndSendMail() {
    QString message;
    std::optional<Field> first;
    if (recipients_.to().trimmed().isEmpty()) {
        message = T(Texts::kNeedTo) + Texts::CrLf();
        first = Field::To;
    }
    if (subject_.trimmed().isEmpty()) {
        // The subject takes the focus only when the recipient is filled in.
        if (!first) first = Field::Subject;
        message += T(Texts::kNeedSubject) + Texts::CrLf();
    }
    if (ShownSender().trimmed().isEmpty()) {
        message += T(Texts::kNeedSender) + Texts::CrLf();
        // A missing sender takes the focus whatever else is missing: with subject and sender both
        // empty the message has two lines and the caret goes to the sender.
        first = Field::Sender;
    }
    if (!message.isEmpty()) {
        if (first) focus(*first);
        if (links_.msgOk) links_.msgOk(message);
        return false;
    }
    focus(Field::Editor);
    return true;
}

// PostCom asks with 0, MemoCom with 1. An edited body or a start Mode of 2 counts as edited for
// both. Only a memo looks further: Mode 0 is then enough, and other modes need a field that
// differs from the start record.
bool MailSendFrm::MailEditedChk(int forMemo) const {
    if (bodyEdited_ || editor_.edited()) return true;
    if (startRecord_.Mode == 2) return true;
    if (forMemo != 1) return false;
    if (startRecord_.Mode == 0) return true;
    return typedSomething();
}

// Compares with the values the window was opened with, so text typed and then put back does not
// count, except in the body, where the edit flags stand.
bool MailSendFrm::typedSomething() const {
    return bodyEdited_ || editor_.edited() || subject_ != startRecord_.SubjectText ||
           recipients_.cc() != startRecord_.CcText || recipients_.to() != startRecord_.ToText ||
           ShownSender() != startRecord_.FromText;
}

// Builds the record from the fields, writes it to the box and then tells the main program. False
// means a step failed and the user has seen a message, if msgOk is linked.
bool MailSendFrm::writeAndNotify(int box) {
    CompanionRecord record;
    record.Kind = T(Texts::kSendMailKind);
    record.BoxNo = qint16(box);
    record.SentFlag = 1;
    record.FromText = ShownSender();
    record.ToText = recipients_.to();
    record.CcText = recipients_.cc();
    record.SubjectText = subject_;
    // Only a memo can get here without a subject, since ChkAndSendMail stops a mail that lacks
    // one; it gets one made from the current time.
    if (box == Texts::kMemoBox && record.SubjectText.isEmpty()) {
        record.SubjectText = ReplyRules::MemoSubject(links_.now ? links_.now() : QDateTime::currentDateTime());
    }
    record.BodyText = MsgString::JisTextChg(editor_.plainText());
    record.HtmlFlag = qint16(htmlSend_);
    QString error;
    // The HTML part and its pictures are filled in only when htmlSend_ is exactly 1; otherwise the
    // writer gets an empty HtmlMail beside the plain text.
    const HtmlMail html =
        htmlSend_ == 1 ? HtmlMail{editor_.documentHtml(), document_.insertedPictures()} : HtmlMail{};
    const bool written = links_.writeMail && links_.writeMail(record, attachments_.rows(), html, &error);
    if (!written) {
        // Nothing reached the box: the window stays open with the mail in it.
        if (links_.msgOk) links_.msgOk(error.isEmpty() ? T(Texts::kWriteFailed) : error);
        return false;
    }
    if (links_.notifyMailWritten) {
        // An empty answer means success; any text is the failure to show.
        const QString failure = links_.notifyMailWritten(record);
        if (!failure.isEmpty()) {
            if (links_.msgOk) links_.msgOk(failure);
            return false;
        }
    }
    settings_.LastSender = record.FromText;
    return true;
}

bool MailSendFrm::PostCom() {
    if (!ChkAndSendMail()) return false;
    // Handed over only once the mail goes: a window kept open by "No" still
    // asks before its text is thrown away.
    if (!MailEditedChk(0)) {
        if (replyPane_.edited()) {
            // Typed into the quoted mail, not the body: that would not go out.
            if (ask(T(Texts::kAskQuotePaneToBody), 1) != Texts::kYes) return false;
            editor_.pasteText(replyPane_.text());
            bodyEdited_ = true;
            // Nothing is sent in this call. The flag waits for takeSendOnceSettled, and as
            // bodyEdited_ is now set, the next PostCom passes the edit check without asking.
            sendOnceSettled_ = true;
            return false;
        }
        if (ask(T(Texts::kAskSendUnedited), 2) != Texts::kYes) return false;
    }
    // Runs before the recipients are read for the hand-over or the record, so completed addresses
    // go out. Its result is ignored: unchanged fields are no reason to stop.
    if (settings_.AutoCheck == 1) RecipientCheck();
    // Set ahead of the write so that QueryUnload and SaveForQuit leave the mail alone meanwhile,
    // and taken back if the write fails.
    mailHandedOver_ = true;
    // A running PostPet takes the mail when the family says so: nothing is
    // written and the main program is not told.
    PostPetHandOver::Links postPet = links_.postPet;
    // postPet is a copy, so binding ask to this window does not alter links_.
    postPet.ask = [this](const QString& text, int defaultButton) { return ask(text, defaultButton); };
    if (PostPetHandOver::HandOver({AllDEF::MailAddressGet(recipients_.to(), 0), subject_, editor_.plainText()},
                                  postPet)) {
        // This path skips writeAndNotify, which otherwise remembers the sender.
        settings_.LastSender = ShownSender();
        return true;
    }
    if (!writeAndNotify(Texts::kSendBox)) {
        mailHandedOver_ = false;
        return false;
    }
    return true;
}

// Reads and clears the flag in one step, so each request is reported once.
bool MailSendFrm::takeSendOnceSettled() { return std::exchange(sendOnceSettled_, false); }

bool MailSendFrm::MemoCom() {
    if (!MailEditedChk(1) && ask(T(Texts::kAskMemoUnedited), 2) != Texts::kYes) return false;
    if (settings_.AutoCheck == 1) RecipientCheck();
    mailHandedOver_ = true;
    if (!writeAndNotify(Texts::kMemoBox)) {
        mailHandedOver_ = false;
        return false;
    }
    return true;
}

// Saves without asking anything. A mail already handed over, or one where nothing was typed, is
// skipped with false.
bool MailSendFrm::SaveForQuit() {
    if (mailHandedOver_ || !typedSomething()) return false;
    mailHandedOver_ = true;
    return writeAndNotify(Texts::kMemoBox);
}

// True keeps the window open. Only the three listed reasons lead to the question, and only while
// the mail is not handed over and no quit is ordered; the answer No then gives true.
bool MailSendFrm::QueryUnload(UnloadReason reason) {
    if (reason != UnloadReason::CloseBox && reason != UnloadReason::Code && reason != UnloadReason::ParentClosing)
        return false;
    if (mailHandedOver_ || (links_.quitOrdered && links_.quitOrdered())) return false;
    const QString text =
        T(Texts::kOpenQuote) + subject_ + T(Texts::kCloseQuote) + Texts::CrLf() + T(Texts::kAskCloseUnsent);
    return ask(text, 2) == Texts::kNo;
}

void MailSendFrm::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    // Settings are shared by the compose windows, so only the last one to go stores them. With no
    // lastWindow link the window counts as the last.
    if (links_.lastWindow && !links_.lastWindow()) return;
    if (!(links_.quitOrdered && links_.quitOrdered())) settings_.Save();
    // Plain text by force is no choice of the family's.
    if (links_.setHtmlComposeMode && links_.htmlAvailable) links_.setHtmlComposeMode(htmlSend_);
}

}  // namespace ComposeWindow

// The compose window's rules without its window: the set-up from a "Send"
// record (new mail, reply, forward, re-edit), the send and memo checks, the
// closing question and the settings the last window keeps. Each concern has
// a class of its own (the recipients, the sender boxes, the attachments, the
// reply pane, the signatures, the HTML document, its tool states and source
// view, the clipboard commands); the form holds them and keeps the routines
// the window calls, one per click. The window puts each edit into them as it
// is made.
#pragma once

#include "composer/window/attachments/attachment_rows.h"
#include "composer/window/body/reply_pane.h"
#include "composer/window/body/signatures.h"
#include "composer/window/body_editor_port.h"
#include "composer/window/compose_links.h"
#include "composer/window/compose_settings.h"
#include "composer/window/editor_commands.h"
#include "composer/window/fields/field_clipboard.h"
#include "composer/window/fields/recipients.h"
#include "composer/window/fields/sender_boxes.h"
#include "composer/window/html/editor_tools.h"
#include "composer/window/html/html_document.h"
#include "composer/window/html/source_view.h"
#include "foundation/channel/companion_record.h"

#include <QString>
#include <QUrl>

namespace ComposeWindow {

// Why a window is being closed.
enum class UnloadReason {
    CloseBox = 0,       // the close box or the window menu
    Code = 1,           // a command of the program's own
    SystemEnding = 2,   // the desktop session ends
    TaskManager = 3,
    ParentClosing = 4,  // the window that holds it closes
    OwnerClosing = 5,
};

class MailSendFrm {
public:
    MailSendFrm(BodyEditorPort& editor, ComposeLinks links);
    // The concerns hold references into the form.
    MailSendFrm(const MailSendFrm&) = delete;
    MailSendFrm& operator=(const MailSendFrm&) = delete;

    // The window's load: its copy of the settings.
    void Load();
    // The set-up from the whole request line.
    void StartCom(const QString& requestLine);

    // Send (送　信): true when the mail was handed over and the window closes.
    // A reply whose quoted pane was typed into while the body was not is
    // offered to take the pane into the body first: on yes the pane goes to
    // the editor and takeSendOnceSettled asks the window to send again once
    // the editor holds it.
    bool PostCom();
    bool takeSendOnceSettled();
    // Save into the memo folder (メモ帳): true when saved and the window closes.
    bool MemoCom();
    // The main program is ending: a mail with typed text is kept as a memo
    // without a question; true when one was written.
    bool SaveForQuit();

    // Closing: true cancels it. The close box, the program's own command and
    // the holding window's close ask; the others never do.
    bool QueryUnload(UnloadReason reason);
    // The window is gone: the last one writes the settings.
    void Unload();

    // The check box "HTML": 1 HTML mail, 0 plain.
    void HtmlCheckClick(int value);
    // The check box "詳細": which sender box is shown.
    void DetailChkBoxClick(int value) { settings_.DetailMode = value == 1 ? 1 : 0; }

    // The sender lists: the short one (0) and the full one (1).
    void SenderListSet(const QString& toText, const QString& senderText) { senders_.fill(toText, senderText); }
    bool SenderListHas(const QString& text, int box) const { return senders_.has(text, box); }
    QString ShownSender() const { return senders_.shown(); }
    void SetShownSender(const QString& text) { senders_.setShown(text); }

    // HTML editing. One command of the editor command set in the HTML view:
    // true when a control command ran or a template was loaded or saved.
    bool DHComExec(int command);
    // The table dialog, then its table at the caret (in either mode).
    void TableCreate() { document_.createTable(); }
    // The source view's commands: the font, colour and markup wraps and find.
    bool SourceComExec(int command) { return source_.exec(command); }
    // The tool bar, the context menu and the font boxes follow the caret.
    void HtmlToolStateSet() { tools_.follow(htmlSend_ == 1); }
    EditMode CurrentEditMode() const;
    // The font boxes' clicks on an entry.
    void FontComboClick(int index) { tools_.fontBoxClick(index); }
    void SizeComboClick(int index) { tools_.sizeBoxClick(index); }
    // The family chose an entry of a font box: its command, then the keys go
    // back to the editor (letters typed next are the mail's, not the box's).
    void FontComboChosen(int index) {
        FontComboClick(index);
        focus(Field::Editor);
    }
    void SizeComboChosen(int index) {
        SizeComboClick(index);
        focus(Field::Editor);
    }
    // ｿｰｽ編集: to the source view and back.
    void SourceSwitch();
    // The document commands.
    void DivChg() { document_.repairParagraphs(); }
    // ﾒｰﾙｸﾘｱ: after a yes the empty document of a new mail and no attachments.
    bool MailClear();
    void ColorMenu(int index) { document_.chooseColor(index); }
    void BackgroundImage() { document_.chooseBackgroundImage(); }
    void DefaultFontCom() { document_.chooseDefaultFont(); }
    void Preview(bool on) { document_.preview(on); }
    // The editor finished loading a document: the first time, the default
    // font goes to the caret and the tool bar follows it.
    void DocumentComplete() { tools_.documentComplete(htmlSend_ == 1); }

    // The attachment list. One file as a row: the number of rows after it.
    int TmpFileAppendMailSend(const QString& path) { return attachments_.appendFile(path); }
    // The dialog (several files at once): every chosen file becomes a row and
    // folder becomes the folder of the choice; the number of files added.
    int AppendTmpFile(QString& folder);
    // Files dropped from the file manager; the number added.
    int FilesDropped(const QList<QUrl>& urls);
    // Removes the selected rows: true when the list is to disappear.
    bool TmpFileDel() { return attachments_.removeSelected(settings_.ForceAttachList != 0); }
    // Opens one row (0: the selected one) with the desktop's program.
    void TmpFileOpen(int row) { attachments_.open(row); }
    // 開く: every selected row in turn; the number opened.
    int TmpFilesOpenMarked() { return attachments_.openSelected(); }
    bool AttachMenuItemsEnabled() const { return attachments_.menuItemsEnabled(); }
    // The list is on show: it has rows or is to be shown all the same.
    bool AttachListShown() const { return attachments_.count() > 0 || settings_.ForceAttachList == 1; }

    // Signatures: 0 the common file, 1 the sending account's (made from the
    // common one when missing); the path.
    QString GetSignFileName(int index) const { return signatures_.fileName(index, ShownSender()); }
    void SignEdit(int index) const { signatures_.edit(GetSignFileName(index)); }
    // 共通署名挿入 / ｱｶｳﾝﾄ別署名挿入: a new line and the signature at the caret.
    void SignInsert(int index) const { signatures_.insert(signatures_.fileToInsert(index, ShownSender())); }
    // 返信のｺﾋﾟｰ: the mail being answered at the editor's caret, and on the
    // clipboard.
    void ReplyCopy();
    // The family typed into the reply pane: its text as it is now.
    void ReplyPaneEdit(const QString& text) { replyPane_.edit(text); }
    // The reply prefix: -1 asks for kind and separator first; then the pane
    // takes the prefix.
    void RepMojiChg(int askMode);

    // The recipients. 宛先 / ＣＣ (0 To, 1 Cc): the picker on both texts;
    // true when a field changed.
    bool SendSelect(int index) { return recipients_.pick(index, settings_.ListMode); }
    // 補完 beside To (0) or Cc (1): that field alone completed.
    bool AddHokkanCom(int index) { return recipients_.complete(index, settings_.ListMode); }
    // 宛先確認: both fields completed; also before sending and saving when
    // the automatic check is on.
    bool RecipientCheck() { return recipients_.check(settings_.ListMode); }
    bool RecipientCheckEnabled() const { return recipients_.checkEnabled(); }

    // The Edit menu's clipboard commands on the field that has the focus:
    // 0 copy, 1 cut, 2 paste, 3 the reply pane's selection into the editor.
    void EditComExec(int command);
    int ToolUndoTarget(int command) const { return clipboard_.undoTarget(command); }
    bool QuotePasteEnabled() const { return clipboard_.quotePasteEnabled(); }

    bool ChkAndSendMail();
    bool MailEditedChk(int forMemo) const;

    // The window's state.
    ComposeSettings& settings() { return settings_; }
    const ComposeSettings& settings() const { return settings_; }
    const CompanionRecord& startRecord() const { return startRecord_; }
    const QString& caption() const { return caption_; }
    const QString& subject() const { return subject_; }
    void setSubject(const QString& text) { subject_ = text; }
    // The check box (2 greyed until the set-up) and the mode it gives.
    int htmlCheck() const { return htmlCheck_; }
    int htmlSend() const { return htmlSend_; }
    // The request's picture in the mail image list.
    int imageIndex() const { return imageIndex_; }
    // The body was changed where the editor cannot tell (the source view, a
    // template, a paste of ours).
    bool bodyEdited() const { return bodyEdited_; }
    void setBodyEdited(bool edited) { bodyEdited_ = edited; }
    bool mailHandedOver() const { return mailHandedOver_; }

    // The concerns.
    Recipients& recipients() { return recipients_; }
    const Recipients& recipients() const { return recipients_; }
    SenderBoxes& senders() { return senders_; }
    const SenderBoxes& senders() const { return senders_; }
    AttachmentRows& attachments() { return attachments_; }
    const AttachmentRows& attachments() const { return attachments_; }
    ReplyPane& replyPane() { return replyPane_; }
    const ReplyPane& replyPane() const { return replyPane_; }
    EditorTools& tools() { return tools_; }
    const EditorTools& tools() const { return tools_; }
    SourceView& source() { return source_; }
    const SourceView& source() const { return source_; }
    const HtmlDocument& document() const { return document_; }
    FieldClipboard& fieldClipboard() { return clipboard_; }
    const FieldClipboard& fieldClipboard() const { return clipboard_; }

private:
    void openBaseMail();
    void replyRecipients();
    void applyQuotePrefix();
    // tooLong: the length the page would reach, when past the HTML views' bound.
    void keepTextOfHtml(bool carried, qint64 tooLong = 0);
    QString proposedNewSender() const;
    bool writeAndNotify(int box);
    int ask(const QString& text, int defaultButton) const;
    void focus(Field field) const;
    bool typedSomething() const;

    BodyEditorPort& editor_;
    ComposeLinks links_;
    ComposeSettings settings_;
    CompanionRecord startRecord_;
    QString caption_;
    QString subject_;
    int htmlCheck_ = 2;
    int htmlSend_ = 0;
    int imageIndex_ = 1;
    bool bodyEdited_ = false;
    bool mailHandedOver_ = false;
    bool sendOnceSettled_ = false;
    bool unloaded_ = false;
    QString baseHtmlFile_;  // the HTML part of the mail the window started from

    Recipients recipients_;
    SenderBoxes senders_;
    AttachmentRows attachments_;
    ReplyPane replyPane_;
    Signatures signatures_;
    EditorTools tools_;
    SourceView source_;
    HtmlDocument document_;
    FieldClipboard clipboard_;
};

}  // namespace ComposeWindow

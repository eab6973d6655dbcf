// The compose window's rules without its window: the set-up from a "Send"
// record (new mail, reply, forward, re-edit), the two sender lists, the send
// and memo checks, the closing question and the settings the last window
// keeps. The window binds its controls to the public fields and calls one
// method per click.
#pragma once

#include "composer/window/body_editor_port.h"
#include "composer/window/compose_links.h"
#include "composer/window/compose_settings.h"
#include "composer/window/editor_commands.h"
#include "foundation/channel/companion_record.h"
#include "foundation/tables/table.h"

#include <QHash>
#include <QString>
#include <QStringList>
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

    // The window's load: its copy of the settings.
    void Load();
    // The set-up from the whole request line.
    void StartCom(const QString& requestLine);

    // Send (送　信): true when the mail was handed over and the window closes.
    // A reply whose quoted pane was typed into while the body was not is
    // offered to take the pane into the body first: on yes the pane goes to
    // the editor and SendOnceSettled asks the window to send again once the
    // editor holds it.
    bool PostCom();
    bool SendOnceSettled = false;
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
    void DetailChkBoxClick(int value);

    // The sender lists: the short one (0) and the full one (1).
    void SenderListSet(const QString& toText, const QString& senderText);
    bool SenderListHas(const QString& text, int box) const;
    QString ShownSender() const { return FromText[Settings.DetailMode == 1 ? 1 : 0]; }
    void SetShownSender(const QString& text) { FromText[Settings.DetailMode == 1 ? 1 : 0] = text; }

    // HTML editing. One command of the editor command set in the HTML view:
    // true when a control command ran or a template was loaded or saved.
    bool DHComExec(int command);
    // The table dialog, then its table at the caret (in either mode).
    void TableCreate();
    // The source view's commands: the font, colour and markup wraps and find;
    // false for the ones the window does itself (undo and the clipboard) or
    // that do nothing there.
    bool SourceComExec(int command);
    // The tool bar, the context menu and the font boxes follow the caret.
    void HtmlToolStateSet();
    EditMode CurrentEditMode() const;
    // The font boxes' clicks (FontIndex, SizeIndex chosen).
    void FontComboClick();
    void SizeComboClick();
    // ｿｰｽ編集: to the source view and back.
    void SourceSwitch();
    // The document commands.
    bool TemplateLoad();
    bool TemplateSave();
    void DivChg();
    bool MailClear();
    void ColorMenu(int index);
    void BackgroundImage();
    void DefaultFontCom();
    void Preview(bool on);
    // The editor finished loading a document: the first time, the default
    // font goes to the caret and the tool bar follows it.
    void DocumentComplete();
    bool DocumentReady = false;

    // The attachment list. One file as a row: the number of rows after it.
    int TmpFileAppendMailSend(const QString& path);
    // The dialog (several files at once): every chosen file becomes a row and
    // folder becomes the folder of the choice; the number of files added.
    int AppendTmpFile(QString& folder);
    // Files dropped from the file manager; the number added.
    int FilesDropped(const QList<QUrl>& urls);
    // Removes the selected rows: true when the list is to disappear.
    bool TmpFileDel();
    // Opens one row (0: the selected one) with the desktop's program.
    void TmpFileOpen(int row);
    // 開く: every selected row in turn; the number opened.
    int TmpFilesOpenMarked();
    // The list's menu: 削除 and 開く only with rows.
    bool AttachMenuItemsEnabled() const { return Attachments.rowCount() > 0; }

    // Signatures: 0 the common file, 1 the sending account's (made from the
    // common one when missing); the path.
    QString GetSignFileName(int index);
    // Hands a signature file to the desktop's text editor.
    void SignEdit(int index);
    // 共通署名挿入 / ｱｶｳﾝﾄ別署名挿入: a new line and the signature file at
    // the editor's caret; the clipboard keeps what it held.
    void SignInsert(int index);
    // 返信のｺﾋﾟｰ: the mail being answered at the editor's caret, and on the
    // clipboard.
    void ReplyCopy();
    // The family typed into the reply pane: its text as it is now.
    void ReplyPaneEdit(const QString& text);
    bool ReplyPaneEdited = false;
    // The reply prefix: -1 asks for kind and separator first; then the pane
    // takes the prefix.
    void RepMojiChg(int askMode);

    // The recipients. 宛先 / ＣＣ (0 To, 1 Cc): the picker on both texts;
    // true when a field changed.
    bool SendSelect(int index);
    // 補完 beside To (0) or Cc (1): that field alone completed.
    bool AddHokkanCom(int index);
    // 宛先確認: both fields completed; also before sending and saving when
    // the automatic check is on.
    bool RecipientCheck();
    // 宛先確認 is offered while To or Cc holds text.
    bool RecipientCheckEnabled() const { return !ToText.isEmpty() || !CcText.isEmpty(); }

    // The Edit menu's clipboard commands on the field that has the focus:
    // 0 copy, 1 cut, 2 paste, 3 the reply pane's selection pasted into the
    // editor (in the source view the clipboard into the source box).
    void EditComExec(int command);
    // The tool bar's UNDO and REDO while the subject, To or Cc box has the
    // focus are that box's own undo: its focus kind; else -1 (the editor's).
    int ToolUndoTarget(int command) const;
    // ｶｯﾄ＆ﾍﾟｰｽﾄ is offered while the reply pane has the focus.
    bool QuotePasteEnabled() const { return FocusKind == FocusKinds::kReplyPane; }

    bool ChkAndSendMail();
    bool MailEditedChk(int forMemo) const;

    // Bound to the controls.
    QString Caption;
    QString ToText;       // SendText(0)
    QString CcText;       // SendText(1)
    QString SubjectText;  // MailMainTxt(1)
    QString ReplyPaneText;  // MailMainTxt(0): the mail being answered
    QString HeaderSummary;  // WorkText
    QStringList FromItems[2];
    QString FromText[2];
    int HtmlCheck = 2;  // greyed until the set-up
    int ImageIndex = 1;  // the request's picture in the mail image list
    bool ReplyPaneShown = false;
    Table Attachments;  // the attachment list (part table)

    ComposeSettings Settings;
    CompanionRecord StartRecord;
    QString QuotePrefix;
    QString BaseMailSender;
    QString BasePath;
    // Picture files chosen in this window (images, the background): they go
    // out with an HTML mail.
    QStringList InsertedPictures;
    bool MailHandedOver = false;
    // The editor's controls as the caret leaves them.
    QHash<QString, ToolState> Tools;  // by tool bar key
    QHash<int, bool> ContextEnabled;  // by command identifier
    QStringList FontItems;            // the installed fonts
    int FontIndex = -1;
    int SizeIndex = -1;
    int FontBoxSkip = 0;
    int SizeBoxSkip = 0;
    // The source view: its text and selection (0-based), the SOURSE key.
    bool SourceView = false;
    QString SourceText;
    int SourceSelStart = 0;
    int SourceSelLength = 0;
    QString SourcePicture = QStringLiteral("TEXT");
    QString SourceTip;
    bool BodyEdited = false;
    int HtmlSend = 0;
    int FocusKind = FocusKinds::kEditor;

private:
    void openBaseMail();
    void replyRecipients();
    void applyQuotePrefix();
    void keepTextOfHtml(bool carried);
    QString proposedNewSender() const;
    bool writeAndNotify(int box);
    int ask(const QString& text, int defaultButton) const;
    void focus(Field field) const;
    bool typedSomething() const;
    void applyTool(int number, const QString& key);
    void wrapSource(const Markup& markup);
    void notePicture(const QString& source);
    bool sendListReq(int target, QString& to, QString& cc, int mode);

    BodyEditorPort& editor_;
    ComposeLinks links_;
    bool unloaded_ = false;
    QString baseHtmlFile_;  // the HTML part of the mail the window started from
};

// The reply prefix of a kind (0 the sender's name, else its local part; 1 the
// local part; 2 none) followed by the separator.
QString GetRepMoji(int kind, const QString& separator, const QString& senderText);

}  // namespace ComposeWindow

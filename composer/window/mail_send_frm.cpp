#include "composer/window/mail_send_frm.h"

#include "composer/rules/reply_rules.h"
#include "composer/window/compose_texts.h"
#include "composer/html/dhtml_module.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/files/base_file_data.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/display_files.h"
#include "maillib/mime/mail_text_boxes.h"
#include "maillib/html/html_plain_text.h"
#include "maillib/msg_string.h"
#include "maillib/rows/row_addresses.h"
#include "platform/cp932.h"

#include <QFileInfo>

#include <optional>

namespace ComposeWindow {

using DHTMLModule::DefaultFont;
using DHTMLModule::HtmlDocMake;
using DHTMLModule::StyleBlockMake;

namespace {

QString T(const char16_t* text) { return QString::fromUtf16(text); }

bool IsRegisteredAcount(const QString& address) {
    return !address.isEmpty() && LVModule::AcountRowFind(AllDEF::MailAddressGet(address, 0), 1) > 0;
}

}  // namespace

QString GetRepMoji(int kind, const QString& separator, const QString& senderText) {
    QString who;
    if (kind == 0) {
        who = AllDEF::AddressNameGet(senderText);
        if (who.isEmpty()) who = AllDEF::AddressLocalGet(senderText);
    } else if (kind == 1) {
        who = AllDEF::AddressLocalGet(senderText);
    }
    return who + separator;
}

MailSendFrm::MailSendFrm(BodyEditorPort& editor, ComposeLinks links) : editor_(editor), links_(std::move(links)) {
    AllDEF::SetTableColumns(TableKinds::kMailPart, Attachments);
}

void MailSendFrm::Load() { Settings = ComposeSettings::Load(); }

int MailSendFrm::ask(const QString& text, int defaultButton) const {
    if (!links_.msgYesNo) return defaultButton == 1 ? Texts::kYes : Texts::kNo;
    return links_.msgYesNo(text, defaultButton);
}

void MailSendFrm::focus(Field field) const {
    if (links_.focus) links_.focus(field);
}

void MailSendFrm::StartCom(const QString& requestLine) {
    BodyEdited = false;
    MailHandedOver = false;
    BasePath = WorkFolder();
    QOR_Module::CompanionRecordRead(requestLine, StartRecord, -1);
    QuotePrefix.clear();
    HtmlSend = !links_.htmlAvailable ? 0 : links_.htmlComposeMode ? links_.htmlComposeMode() : 1;
    HtmlCheckClick(HtmlSend == 1 ? 1 : 0);

    const qint16 mode = StartRecord.Mode;
    const QFileInfo base(StartRecord.FilePath);
    const bool baseMail = !StartRecord.FilePath.isEmpty() && base.isFile() && base.size() > 0;
    ReplyPaneShown = baseMail && StartRecord.SentFlag != 1;
    ImageIndex = AllDEF::ImageIndexGet(StartRecord.OptionText);
    editor_.setUseDivOnCarriageReturn(true);
    const QString style = StyleBlockMake(DefaultFont::Load());

    QString proposed;
    if (!baseMail) {
        Caption = T(Texts::kNewMailCaption);
        SubjectText = StartRecord.OptionText;
        ToText = StartRecord.ToText;
        CcText.clear();
        proposed = proposedNewSender();
        editor_.setDocument(HtmlDocMake(QString(), WorkFolder(), style, false), BasePath);
    } else {
        openBaseMail();
        const bool carried = (mode == 2 && StartRecord.SentFlag == 0) || StartRecord.SentFlag == 1;
        if (!links_.htmlAvailable && !baseHtmlFile_.isEmpty()) keepTextOfHtml(carried);
        if (StartRecord.SentFlag == 0) applyQuotePrefix();
        Caption = StartRecord.SubjectText;
        // The body: a forward or a re-edit carries the mail's text (an HTML
        // mail's HTML part comes with the HTML editor); a reply starts empty
        // beside its reply pane.
        if (carried && !baseHtmlFile_.isEmpty()) {
            // The mail's own HTML, its pictures pointed at their extracted parts.
            HtmlCheckClick(1);
            QString html = QStringLiteral("-");
            if (MailEasyOutModule::HtmlCidLinkChg(baseHtmlFile_, Attachments, html) == 0) html.clear();
            const DHTMLModule::Prepared prepared =
                DHTMLModule::HtmlDocPrepare(html, DHTMLModule::kSourceIsText, WorkFolder());
            BasePath = prepared.baseFolder;
            editor_.setDocument(prepared.document, BasePath);
        } else if (carried) {
            editor_.setDocument(HtmlDocMake(ReplyPaneText, WorkFolder(), style, mode == 2), BasePath);
        } else {
            editor_.setDocument(HtmlDocMake(QString(), WorkFolder(), style, false), BasePath);
        }
        const QString subject = StartRecord.SentFlag == 0 ? ReplyRules::ReplySubject(StartRecord.SubjectText, mode)
                                                          : StartRecord.SubjectText;
        if (!subject.isEmpty()) SubjectText = subject;
        if (StartRecord.SentFlag != 0) {
            ToText = StartRecord.ToText;
            FromText[0] = FromText[1] = StartRecord.FromText;
            CcText = mode == 2 ? QString() : StartRecord.CcText;
        } else {
            replyRecipients();
        }
        if (mode == 2) {
            ToText.clear();
            editor_.pasteText(Texts::CrLf() + Texts::CrLf() + T(Texts::kForwardHeader) + Texts::CrLf() + HeaderSummary + Texts::CrLf() + Texts::CrLf());
        }
        proposed = StartRecord.SenderAddress;
    }
    SenderListSet(ToText, proposed);
    // The texts the edited check compares with.
    StartRecord.SubjectText = SubjectText;
    StartRecord.ToText = ToText;
    StartRecord.CcText = CcText;
    StartRecord.FromText = ShownSender();
    editor_.focus();
}

QString MailSendFrm::proposedNewSender() const {
    if (!StartRecord.FromText.isEmpty()) return StartRecord.FromText;
    if (!Settings.LastSender.isEmpty() && Settings.LastAcountMode == 1 && IsRegisteredAcount(Settings.LastSender))
        return Settings.LastSender;
    return StartRecord.SenderAddress;
}

void MailSendFrm::openBaseMail() {
    Attachments.clearRows();
    // The mail being answered, opened into the reply pane and the header summary.
    MailEasyOutModule::MailTextBoxes boxes;
    MailEasyOutModule::MailViewRecord view;
    view.SrcFile = StartRecord.FilePath;
    view.LinePrefix = QuotePrefix;
    view.Views = &boxes;
    view.ShowIcons = -1;
    view.TmpList = &Attachments;
    view.MostBytes = MailEasyOutModule::kMostCompanionMailBytes;
    MailEasyOutModule::MailFileOpen(view, StartRecord);
    // Nothing of a mail beyond the bound is read: the window opens without
    // its text, and the family is told why.
    if (view.TooLargeBytes > 0 && links_.msgOk) links_.msgOk(MailEasyOutModule::MailTooLargeNotice(view));
    // The pane shows lines ending in CR LF, as the mail's text file holds them.
    baseHtmlFile_ = view.HtmlExists != 0 ? view.HtmlFile : QString();
    ReplyPaneText = boxes.body;
    HeaderSummary = boxes.header;
    BaseMailSender = StartRecord.FromText;
}

void MailSendFrm::keepTextOfHtml(bool carried) {
    // Where the browser engine cannot run the mail's HTML cannot be edited:
    // its text stands in (the HTML's own when the mail has no text part),
    // its pictures go, and a carried mail says so.
    QString html;
    BaseModule::MyFileRead(baseHtmlFile_, html);
    if (ReplyPaneText.trimmed().isEmpty())
        ReplyPaneText = Cp932::decode(HtmlPlainText::Of(Cp932::encode(html)));
    baseHtmlFile_.clear();
    if (!carried) return;
    for (int row = Attachments.rowCount(); row >= 1; --row) {
        const QString id = Attachments.cell(row, MailPartRow::kFileId);
        if (!id.isEmpty() && html.contains(QStringLiteral("cid:") + id, Qt::CaseInsensitive)) Attachments.removeRow(row);
    }
    if (links_.msgOk) links_.msgOk(T(Texts::kHtmlDropped));
}

void MailSendFrm::applyQuotePrefix() {
    if (StartRecord.SentFlag == 1) return;
    const QString old = QuotePrefix;
    const QString prefix = GetRepMoji(Settings.PrefixKind, Settings.PrefixSeparator, BaseMailSender);
    if (prefix == QuotePrefix) return;
    QuotePrefix = prefix;
    // The old prefix goes only where it stands: a line the family typed into
    // the pane keeps all of its letters.
    const auto reprefixed = [&](const QString& line) { return prefix + (line.startsWith(old) ? line.mid(old.size()) : line); };
    QStringList lines = ReplyPaneText.split(Texts::CrLf());
    const QString last = lines.takeLast();
    QString pane;
    for (const QString& line : lines) pane += reprefixed(line) + Texts::CrLf();
    if (!last.isEmpty()) pane += reprefixed(last);
    ReplyPaneText = pane;
}

void MailSendFrm::replyRecipients() {
    ReplyRules::ReplyBase base;
    base.from = StartRecord.FromText;
    base.replyTo = StartRecord.ExtraText;
    base.to = StartRecord.ToText;
    base.cc = StartRecord.CcText;
    base.senderAddress = StartRecord.SenderAddress;
    base.mode = StartRecord.Mode;
    ReplyRules::ReplyLookups lookups;
    lookups.isAccount = [](const QString& address) { return IsRegisteredAcount(address); };
    // Known otherwise: a user row whose address the mail really arrives at.
    lookups.isKnown = [](const QString& address) {
        const Table* users = TableList(MailBoxes::kUsers);
        return users && LVBaseModule::FindRowMulti(*users, 3, {UserRow::kOriginalHost, address}) > 0;
    };
    lookups.accountAddressOfRow = [](int row) { return LVModule::AcountAddressGet(row); };
    const ReplyRules::ReplyRecipients recipients = ReplyRules::ReplyRecipientsOf(base, lookups);
    ToText = recipients.to;
    CcText = recipients.cc;
    // The account the mail came to is the one to send from.
    if (!recipients.sender.isEmpty()) StartRecord.SenderAddress = recipients.sender;
    if (recipients.askForCc && ask(T(Texts::kAskReplyAll), 2) != Texts::kYes) CcText.clear();
}

bool MailSendFrm::SenderListHas(const QString& text, int box) const { return FromItems[box].contains(text); }

void MailSendFrm::SenderListSet(const QString& toText, const QString& senderText) {
    const QString toAddress = AllDEF::MailAddressGet(toText, 0);
    const QString senderAddress = AllDEF::MailAddressGet(senderText, 0);
    QString name;
    if (Settings.LastAcountMode == 1) name = AllDEF::AddressNameGet(senderText);
    FromItems[0].clear();
    FromItems[1].clear();
    const auto addBoth = [this](const QString& entry) {
        if (SenderListHas(entry, 1)) return;
        FromItems[1] << entry;
        FromItems[0] << entry;
    };

    const Table* users = TableList(MailBoxes::kUsers);
    const Table* acounts = TableList(MailBoxes::kAcounts);
    bool found = false;
    QString entry;
    if (users) {
        const int row = LVBaseModule::FindRowMulti(
            *users, 1, {UserRow::kUserName, toAddress, UserRow::kMasterHost, senderAddress});
        if (row > 0) {
            const QString host = LVBaseModule::GetCell(*users, row, UserRow::kMasterHost);
            if (AllDEF::WildCardChk(host) == 0 && !host.isEmpty()) {
                found = true;
                entry = AllDEF::MailAddressFormat(LVBaseModule::GetCell(*users, row, UserRow::kMasterNickName), host, 1);
            }
        }
    }
    if (!found) {
        const int row = LVModule::AcountRowFind(senderAddress, 1);
        if (row > 0 && acounts) {
            found = true;
            if (name.isEmpty()) name = LVBaseModule::GetCell(*acounts, row, AcountRow::kNickName);
            entry = AllDEF::MailAddressFormat(name, senderAddress, 1);
        }
    }
    if (found) addBoth(entry);
    if (acounts)
        for (int row = 1; row <= acounts->rowCount(); ++row)
            addBoth(AllDEF::MailAddressFormat(LVBaseModule::GetCell(*acounts, row, AcountRow::kNickName),
                                              LVModule::AcountAddressGet(row), 1));
    if (users) {
        const auto addFull = [&](int row) {
            const QString host = LVBaseModule::GetCell(*users, row, UserRow::kMasterHost);
            if (host.isEmpty()) return;
            const QString e =
                AllDEF::MailAddressFormat(LVBaseModule::GetCell(*users, row, UserRow::kMasterNickName), host, 1);
            if (!SenderListHas(e, 1)) FromItems[1] << e;
        };
        for (int row = LVBaseModule::FindRow(*users, UserRow::kMasterHost, senderAddress, 1); row > 0;
             row = LVBaseModule::FindRow(*users, UserRow::kMasterHost, senderAddress, row + 1))
            addFull(row);
        for (int row = 1; row <= users->rowCount(); ++row) addFull(row);
    }
    if (!FromItems[1].isEmpty()) {
        FromText[0] = FromItems[0].isEmpty() ? QString() : FromItems[0].first();
        FromText[1] = FromItems[1].first();
    } else {
        FromText[0] = FromText[1] = senderText;
    }
}

void MailSendFrm::HtmlCheckClick(int value) {
    if (!links_.htmlAvailable) value = 0;
    HtmlCheck = value;
    HtmlSend = value == 1 ? 1 : 0;
    editor_.setHtmlCommandsEnabled(HtmlSend == 1);
}

void MailSendFrm::DetailChkBoxClick(int value) { Settings.DetailMode = value == 1 ? 1 : 0; }

bool MailSendFrm::ChkAndSendMail() {
    QString message;
    std::optional<Field> first;
    if (ToText.trimmed().isEmpty()) {
        message = T(Texts::kNeedTo) + Texts::CrLf();
        first = Field::To;
    }
    if (SubjectText.trimmed().isEmpty()) {
        if (!first) first = Field::Subject;
        message += T(Texts::kNeedSubject) + Texts::CrLf();
    }
    if (ShownSender().trimmed().isEmpty()) {
        message += T(Texts::kNeedSender) + Texts::CrLf();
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

bool MailSendFrm::MailEditedChk(int forMemo) const {
    if (BodyEdited || editor_.edited()) return true;
    if (StartRecord.Mode == 2) return true;
    if (forMemo != 1) return false;
    if (StartRecord.Mode == 0) return true;
    return typedSomething();
}

bool MailSendFrm::typedSomething() const {
    return BodyEdited || editor_.edited() || SubjectText != StartRecord.SubjectText || CcText != StartRecord.CcText ||
           ToText != StartRecord.ToText || ShownSender() != StartRecord.FromText;
}

bool MailSendFrm::writeAndNotify(int box) {
    CompanionRecord record;
    record.Kind = T(Texts::kSendMailKind);
    record.BoxNo = qint16(box);
    record.SentFlag = 1;
    record.FromText = ShownSender();
    record.ToText = ToText;
    record.CcText = CcText;
    record.SubjectText = SubjectText;
    if (box == Texts::kMemoBox && record.SubjectText.isEmpty()) {
        record.SubjectText = ReplyRules::MemoSubject(links_.now ? links_.now() : QDateTime::currentDateTime());
    }
    record.BodyText = MsgString::JisTextChg(editor_.plainText());
    record.HtmlFlag = qint16(HtmlSend);
    QString error;
    const bool written = links_.writeMail &&
                         links_.writeMail(record, Attachments,
                                          HtmlSend == 1 ? HtmlMail{editor_.documentHtml(), InsertedPictures} : HtmlMail{},
                                          &error);
    if (!written) {
        // Nothing reached the box: the window stays open with the mail in it.
        if (links_.msgOk) links_.msgOk(error.isEmpty() ? T(Texts::kWriteFailed) : error);
        return false;
    }
    if (links_.notifyMailWritten) links_.notifyMailWritten(record);
    Settings.LastSender = record.FromText;
    return true;
}

bool MailSendFrm::PostCom() {
    if (!ChkAndSendMail()) return false;
    // Handed over only once the mail goes: a window kept open by "No" still
    // asks before its text is thrown away.
    if (!MailEditedChk(0)) {
        if (ReplyPaneEdited) {
            // Typed into the quoted mail, not the body: that would not go out.
            if (ask(T(Texts::kAskQuotePaneToBody), 1) != Texts::kYes) return false;
            editor_.pasteText(ReplyPaneText);
            BodyEdited = true;
            SendOnceSettled = true;
            return false;
        }
        if (ask(T(Texts::kAskSendUnedited), 2) != Texts::kYes) return false;
    }
    if (Settings.AutoCheck == 1) RecipientCheck();
    MailHandedOver = true;
    // A running PostPet takes the mail when the family says so: nothing is
    // written and the main program is not told.
    PostPetHandOver::Links postPet = links_.postPet;
    postPet.ask = [this](const QString& text, int defaultButton) { return ask(text, defaultButton); };
    if (PostPetHandOver::HandOver({AllDEF::MailAddressGet(ToText, 0), SubjectText, editor_.plainText()}, postPet)) {
        Settings.LastSender = ShownSender();
        return true;
    }
    if (!writeAndNotify(Texts::kSendBox)) {
        MailHandedOver = false;
        return false;
    }
    return true;
}

bool MailSendFrm::MemoCom() {
    if (!MailEditedChk(1) && ask(T(Texts::kAskMemoUnedited), 2) != Texts::kYes) return false;
    if (Settings.AutoCheck == 1) RecipientCheck();
    MailHandedOver = true;
    if (!writeAndNotify(Texts::kMemoBox)) {
        MailHandedOver = false;
        return false;
    }
    return true;
}

bool MailSendFrm::SaveForQuit() {
    if (MailHandedOver || !typedSomething()) return false;
    MailHandedOver = true;
    return writeAndNotify(Texts::kMemoBox);
}

bool MailSendFrm::QueryUnload(UnloadReason reason) {
    if (reason != UnloadReason::CloseBox && reason != UnloadReason::Code && reason != UnloadReason::ParentClosing)
        return false;
    if (MailHandedOver || (links_.quitOrdered && links_.quitOrdered())) return false;
    const QString text = T(Texts::kOpenQuote) + SubjectText + T(Texts::kCloseQuote) + Texts::CrLf() + T(Texts::kAskCloseUnsent);
    return ask(text, 2) == Texts::kNo;
}

void MailSendFrm::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    if (links_.lastWindow && !links_.lastWindow()) return;
    if (!(links_.quitOrdered && links_.quitOrdered())) Settings.Save();
    // Plain text by force is no choice of the family's.
    if (links_.setHtmlComposeMode && links_.htmlAvailable) links_.setHtmlComposeMode(HtmlSend);
}

}  // namespace ComposeWindow

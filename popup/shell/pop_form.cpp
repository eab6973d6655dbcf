/*
 * Runs the pop-up mail list apart from its widgets: it keeps the mail and spam tables, the tool
 * bar state, the digest and the quick view, and reports to the window through changed() and the
 * ports. load reads the settings, announce registers with the main program, and from then on each
 * line from the link reaches handleLine, which loads a list, applies a change to it or ends the
 * pop-up. Requests go back through send. Every end shown here runs through Unload, which works
 * once and sets ended_, the flag that later lines and a closing quick view check.
 */
#include "popup/shell/pop_form.h"

#include "companion/companion_link.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/companion_record.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/dtalker_module.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/meiwaku_row.h"
#include "foundation/tables/table_store.h"
#include "maillib/companions/main_options.h"
#include "maillib/rows/row_icons.h"
#include "popup/popup_texts.h"
#include "popup/quick/view_form.h"

#include <QFileInfo>

using namespace PopUpTexts;

namespace {

constexpr int kAllFields = 17;

// A stored number, or the default when missing or not a number.
int numberOr(const QString& text, int fallback) {
    // Blanks around the number are accepted, so " 3 " gives 3, but "3a" gives the fallback.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

}  // namespace

PopForm::PopForm(CompanionLink* link, Ports ports, QObject* parent)
    : QObject(parent), link_(link), ports_(std::move(ports)) {
    dbWaitTimer_.setInterval(kDbWaitMs);
    connect(&dbWaitTimer_, &QTimer::timeout, this, &PopForm::DBWaitTimerTick);
    connect(&scrollTimer_, &QTimer::timeout, this, &PopForm::ScrollTimerTick);
    // The link may be null: no lines arrive then, and send drops what it is given.
    if (link_) connect(link_, &CompanionLink::lineArrived, this, &PopForm::handleLine);
    Tag = kTag;
    // The tool bar's buttons exist from the start; the window builds on them.
    ToolBarSet();
}

PopForm::~PopForm() = default;

// The two applications of the pop-up keep their values under one shared section; for another
// application its own name serves as the section.
QString PopForm::settingText(const QString& app, const QString& key, const QString& fallback) const {
    const QString section = app == kApp || app == SettingsNames::kAppOstrel ? kSection : app;
    return SettingsStore::GetSetting(app, section, key, fallback);
}

void PopForm::load(const QString& programFolder) {
    // Also the sign for Unload that settings were read; without it nothing is saved, so stored
    // values aren't overwritten by unloaded ones.
    programFolder_ = programFolder;
    SepFirst = true;
    SpamShown = false;
    QuitOrdered = false;
    SpeechPresent = DTalkerModule::DTalkerChk() != 0;
    pictures_ = ButtomImageListSet(programFolder);
    AllDEF::MailImageLoad(programFolder);
    QuickViewMode = numberOr(settingText(SettingsNames::kAppOstrel, kKeyQuickView, QStringLiteral("1")), 1);
    const int topMost = numberOr(settingText(SettingsNames::kAppOstrel, kKeyTopMostStored, QStringLiteral("1")), 1);
    ProxyRegistDataRead();
    MailFolderSet(programFolder);
    ToolBarShown = numberOr(settingText(kApp, kKeyToolBar, QStringLiteral("1")), 1) != 0 ? 1 : 0;
    StatusBarShown = numberOr(settingText(kApp, kKeyStatusBar, QStringLiteral("1")), 1) != 0 ? 1 : 0;
    // The start reaches the stored state through the button's own toggle.
    TopMost = topMost == 1 ? 0 : 1;
    // A stored 1 was set to 0 just above, and the toggle brings it back to 1; picture, tip and the
    // window's topMost port thus follow the state. A stored number other than 1 ends as 0.
    topBackToggle();
    // A stored visibility of no value (empty, "000") shows the first columns.
    auto columns = [this](const QString& key) {
        const QString text = settingText(kApp, key, kDefaultColumns);
        return text.toLongLong() == 0 ? kDefaultColumns : text;
    };
    mailColumns_ = columns(kKeyMailColumns);
    mailOrder_ = settingText(kApp, kKeyMailOrder, QString());
    spamColumns_ = columns(kKeySpamColumns);
    spamOrder_ = settingText(kApp, kKeySpamOrder, QString());
    const int style = numberOr(settingText(kApp, kKeyViewStyle, QStringLiteral("3")), 3);
    PopUpList.setViewMode(style);
    const QString sep = settingText(SettingsNames::kAppOstrel, kKeySeparator, QString());
    // -1 stands for "no separator position stored".
    SepTop = sep.isEmpty() ? -1 : sep.toDouble();
    emit changed();
}

// On false the pop-up has already ended through Unload, finished() included, so the caller must
// not go on with it.
bool PopForm::announce() {
    if (!link_ || !link_->AnnounceActive()) {
        QuitOrdered = true;  // nothing was registered: no "Quit" either
        Unload();
        return false;
    }
    emit changed();
    return true;
}

void PopForm::ProxyRegistDataRead() {
    for (int i = 0; i < 3; ++i) {
        const QString text =
            SettingsStore::GetSetting(SettingsNames::kAppOstrel, kProxySection, kKeyHousekeep[i], kHousekeepDefaults[i]);
        // The first character is the switch and the rest the days: "130" is split into "1" and
        // "30".
        HousekeepSwitch[i] = QOR_Module::LeadingNumber(text.left(1));
        HousekeepDays[i] = QOR_Module::LeadingNumber(text.mid(1));
    }
    // The row pictures read the packing rule from the main program's options.
    MainOptions::Current().packRule.on = HousekeepSwitch[1];
    MainOptions::Current().packRule.days = HousekeepDays[1];
}

// Commands, records and the quick view's lines all leave through here.
void PopForm::send(const QString& line) {
    if (link_) link_->sendToMain(line);
}

// Tabs separate the words, so a word that holds a tab itself would shift the fields after it.
void PopForm::CommandSend(const QStringList& words) {
    send(ChannelWord::Command + QLatin1Char('\t') + words.join(QLatin1Char('\t')));
}

void PopForm::tranSend(const QString& kind, const CompanionRecord& record) {
    send(ChannelWord::Tran + QLatin1Char('\t') + QOR_Module::CompanionRecordMake(kind, record));
}

void PopForm::handleLine(const QString& line) {
    // Lines can still arrive between Unload and the destruction of the form; they must not touch
    // the tables or the link again.
    if (ended_) return;
    switch (CompanionLink::Selector(line, false).unicode()) {
    case kLetterPopUp: MailChk(line); break;
    case kLetterAll: AllComChk(line); break;
    case kLetterQuit:
        QuitOrdered = true;
        Unload();
        break;
    default: break;
    }
}

void PopForm::MailChk(const QString& line) {
    CompanionRecord record;
    QOR_Module::CompanionRecordRead(line, record, -1);
    // Without its list file the pop-up has nothing to show and ends, and the line is not
    // acknowledged.
    if (!QFileInfo(record.FilePath).isFile()) {
        Unload();
        return;
    }
    // Sent before the list is loaded, so it confirms the line and its file, not a finished load.
    if (link_) link_->ack();
    ListFile = record.FilePath;
    // The folder keeps its final slash: "/a/b/list" gives "/a/b/". A path without a slash gives an
    // empty folder.
    ListFolder = ListFile.left(ListFile.lastIndexOf(QLatin1Char('/')) + 1);
    ViewerMode = record.Mode;
    ListKind = QOR_Module::LeadingNumber(record.OptionText);
    // In this record the two address fields carry the packing switch and days. They replace what
    // ProxyRegistDataRead found and must be in place before ListLoad, because the row pictures
    // depend on the packing rule.
    HousekeepSwitch[1] = QOR_Module::LeadingNumber(record.ToText);
    HousekeepDays[1] = QOR_Module::LeadingNumber(record.FromText);
    MainOptions::Current().packRule.on = HousekeepSwitch[1];
    MainOptions::Current().packRule.days = HousekeepDays[1];
    ListTitle = record.ExtraText;
    ListLoad();
}

void PopForm::AllComChk(const QString& line) {
    // Field 0 is the selector, 1 the word, 2 the message id; the rest depends on the word. Cutting
    // or padding to a fixed count lets the handlers index fields without checking how many the
    // line brought.
    QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() > kAllFields) fields = fields.mid(0, kAllFields);
    while (fields.size() < kAllFields) fields.append(QString());
    const QString word = fields[1].toUpper();
    if (word == kRecvStart || word == kRecvEnd) {
        buttonStateSet(kKeyMailRecv, word == kRecvStart);
    } else if (word == kSendStart || word == kSendEnd) {
        buttonStateSet(kKeyMailSend, word == kSendStart);
    } else if (word == kRemove) {
        const int row = LVBaseModule::FindRow(PopUpList, MailRow::kMessageId, fields[2], 0);
        // Rows count from 1; 0 means the mail isn't in the list.
        if (row > 0) {
            mailRowRemove(row);
            // An open quick view keeps the pop-up alive after the last mail is gone;
            // quickViewClosed repeats the check when the view closes.
            if (!quick_ && PopUpList.rowCount() == 0) Unload();
        }
    } else if (word == kReflesh) {
        reflesh(fields);
    } else if (word == kSet) {
        setCommand(fields);
    }
    // Acknowledged only after the word was carried out, and not at all when it ended the pop-up,
    // as Unload has already signed off from the link.
    if (!ended_ && link_) link_->ack();
}

// A mail already listed is taken out, first looked for among the mails, then, in list kind 0,
// among the spam. Only when neither list holds it does a matching list kind reload the whole list.
void PopForm::reflesh(const QStringList& fields) {
    const QString& msid = fields[2];
    bool removed = false;
    if (const int row = LVBaseModule::FindRow(PopUpList, MailRow::kMessageId, msid, 0); row > 0) {
        mailRowRemove(row);
        removed = true;
    } else if (ListKind == 0) {
        if (const int spam = LVBaseModule::FindRow(MeiWakuList, MeiwakuRow::kMasterId, msid, 0); spam > 0) {
            MeiWakuList.removeRow(spam);
            removed = true;
            emit changed();
        }
    }
    if (removed) {
        if (PopUpEmptyChk() == -1) Unload();
        return;
    }
    if (QOR_Module::LeadingNumber(fields[3]) == ListKind) ListLoad();
}

void PopForm::setCommand(const QStringList& fields) {
    const QString& msid = fields[2];
    const QString sub = fields[3].toUpper();
    int row = LVBaseModule::FindRow(PopUpList, MailRow::kMessageId, msid, 0);
    bool spamRow = false;
    // Spam rows are looked up just for the digest; a date or HTML word for an id outside the mail
    // list is dropped below.
    if (row == 0 && ListKind == 0 && sub == kSetDigest) {
        row = LVBaseModule::FindRow(MeiWakuList, MeiwakuRow::kMasterId, msid, 0);
        spamRow = row > 0;
    }
    if (row == 0) return;
    if (sub == kSetDate) {
        PopUpList.setCell(row, MailRow::kLastAccess, fields[4]);
        LVBaseModule::SetRowIcon(PopUpList, row, 1, -1);
    } else if (sub == kSetDigest) {
        if (QuickViewMode == 1) {
            // A digest from an earlier mail must not keep scrolling in the status bar once the
            // quick view shows the text.
            DigestClear();
            const Table& table = spamRow ? MeiWakuList : PopUpList;
            const QString header = spamRow ? MeiwakuDigestGet(table, row) : MailDigestGet(table, row);
            // A spam row is shown as text, since the automatic HTML column is read from mail rows
            // only.
            const int htmlMode = spamRow ? 0 : QOR_Module::LeadingNumber(table.cell(row, MailRow::kAutoHtml));
            quickViewShow(fields[4], header, htmlMode);
            // Comes after the view was filled, because mTextSet asks for the view's window to be
            // shown.
            if (ports_.focusBack) ports_.focusBack();
        } else {
            MailListTip = fields[5].left(kToolTipChars);
            DigestStart(fields[4]);
        }
    } else if (sub == kSetHtml) {
        // A length follows when the main program's rewrite of the page stopped.
        if (!spamRow && quick_) quick_->mHtmlOut(fields.value(4).toLongLong());
    }
    emit changed();
}

void PopForm::quickViewShow(const QString& textFile, const QString& header, int htmlMode) {
    // The view is made at the first mail and reused for later ones until it is closed.
    if (!quick_) {
        ViewForm::Links links;
        links.send = [this](const QString& line) { send(line); };
        links.popUpOut = [this](int index) { M_F_Out(index); };
        links.shellOpen = ports_.shellOpen;
        quick_ = std::make_unique<ViewForm>(std::move(links));
        connect(quick_.get(), &ViewForm::unloaded, this, &PopForm::quickViewClosed);
        // The window must be attached before mTextSet below, or it would miss the signals that
        // show the first mail.
        if (ports_.quickViewMade) ports_.quickViewMade(*quick_);
    }
    // The id, split flag and title come from the Req members, not from the arrived line, so they
    // must already describe the mail whose text file this is.
    quick_->mTextSet(ReqMsid, ReqSplit, textFile, ReqTitle, header, htmlMode);
}

void PopForm::quickViewClosed() {
    if (!quick_) return;
    // The view is inside its own signal: it goes once that has returned.
    quick_.release()->deleteLater();
    // When Unload itself closes the view, this slot runs inside it, and the end is already under
    // way.
    if (ended_) return;
    if (PopUpList.rowCount() == 0) Unload();
}

// Gives -1 when both lists are empty and 0 otherwise. An open quick view counts as content, so the
// pop-up doesn't end beneath it.
int PopForm::PopUpEmptyChk() const {
    if (quick_) return 0;
    return PopUpList.rowCount() == 0 && MeiWakuList.rowCount() == 0 ? -1 : 0;
}

void PopForm::endIfEmpty() {
    if (PopUpEmptyChk() == -1) Unload();
}

bool PopForm::keyF5() {
    ListLoad();
    return true;
}

bool PopForm::keyEscape() {
    if (!digestScrolling()) return false;
    // The next timer tick then finds no text left and takes its end branch, which shows the whole
    // digest at rest. The timer must still be running for this, hence the check above.
    DigestPos = DigestLen;
    return true;
}

QString PopForm::columnText(int kind) const { return kind == 16 ? spamColumns_ : mailColumns_; }

// Keeps the chosen visibility per list, kind 16 for spam and any other for mails; columnText hands
// it out and Unload saves it.
void PopForm::columnsChosen(int kind, const QString& text) {
    QString visibility = text;
    if (kind == 16)
        spamColumns_ = text;
    else
        mailColumns_ = text;
    LVBaseModule::ColumnViewSet(visibility, kind == 16 ? spamOrder_ : mailOrder_, PopUpList, 1);
    emit changed();
}

void PopForm::Unload() {
    if (ended_) return;
    // Set before anything else, because closing the quick view calls back into this form, and a
    // second Unload or a late line has to find it ended.
    ended_ = true;
    dbWaitTimer_.stop();
    scrollTimer_.stop();
    // The main program is told of the end only when it didn't order it. After its own order, or a
    // failed announce, the link is just released.
    if (!QuitOrdered && link_) link_->AnnounceQuit();
    if (link_ && QuitOrdered) link_->release();
    if (quick_) {
        quick_->mQuit();
        // mQuit may already have led to quickViewClosed, which gives up the pointer and deletes
        // the view later; then there is nothing left to reset.
        quick_.reset();
    }
    auto save = [](const QString& app, const QString& key, const QString& value) {
        SettingsStore::SaveSetting(app, kSection, key, value);
    };
    if (!programFolder_.isEmpty()) {
        save(kApp, kKeyMailColumns, mailColumns_);
        save(kApp, kKeyMailOrder, LVBaseModule::ColumnOrderText(PopUpList));
        // A spam list that was never shown has no arrangement worth keeping; saving it would
        // replace the stored columns, order and separator.
        if (SpamShown) {
            save(kApp, kKeySpamColumns, spamColumns_);
            save(kApp, kKeySpamOrder, LVBaseModule::ColumnOrderText(MeiWakuList));
            save(SettingsNames::kAppOstrel, kKeySeparator, QString::number(SepTop));
        }
        save(kApp, kKeyViewStyle, QString::number(PopUpList.viewMode()));
        save(kApp, kKeyToolBar, QString::number(ToolBarShown));
        save(kApp, kKeyStatusBar, QString::number(StatusBarShown));
        save(SettingsNames::kAppOstrel, kKeyQuickView, QString::number(QuickViewMode));
        save(SettingsNames::kAppOstrel, kKeyTopMostStored, QString::number(TopMost));
    }
    // Last, so the settings are stored and the link is signed off before a listener reacts to the
    // end.
    emit finished();
}

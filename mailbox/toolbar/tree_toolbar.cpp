/*
 * Holds the state of the mailbox window's tool bar and turns button clicks into calls. Build sets
 * up the rows and the kept positions, so it has to run before anything that uses a position. The
 * setters change a row and tell the mirror, if there is one, through changed. ButtonClick chooses
 * the action by key, and the buttons that act on the open list go through listCommand, which
 * checks the list and holds the work lock during the call. A callback that is not set is skipped.
 */
#include "mailbox/toolbar/tree_toolbar.h"

#include "mailbox/frame/tree_form.h"
#include "mailbox/search/mail_search.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_options.h"
#include "proxy/core/main_form_port.h"
#include "proxy/core/work_lock.h"
#include "store/requests/companion_asks.h"

#include <QtMath>

namespace {

constexpr int kPetFollowWindow = 16;
constexpr int kPetSwitcherSlot = 7;
constexpr int kPetStartPump = 100;
const QString kPetSwitcher = QStringLiteral("Mopsel");

}  // namespace

// These texts also serve as command names: listCommand compares them and hands them to the list
// command callbacks, so a changed wording must be matched by the receivers.
const QString TreeToolbar::kReceivedEntry = QStringLiteral("受信済に変更(&J)");
const QString TreeToolbar::kReplyEntry = QStringLiteral("ﾒｰﾙ返信(&R)");
const QString TreeToolbar::kForwardEntry = QStringLiteral("ﾒｰﾙ転送(&W)");
const QString TreeToolbar::kMailerEntry = QStringLiteral("ﾒｰﾗｰ起動(&A)");
const QString TreeToolbar::kUserEntry = QStringLiteral("ﾕｰｻﾞｰ登録（編集）(&B)");

TreeToolbar::TreeToolbar(TreeForm& form, ToolbarCalls calls, ToolbarLaterCalls later)
    : form_(form), calls_(std::move(calls)), later_(std::move(later)) {}

// Either condition brings the POSTPET button, but only the installed client is remembered. With
// the plug-in folder alone, the button is there and a plain click beeps.
void TreeToolbar::Build(bool postPetInstalled, bool pluginFolderExists) {
    postPetInstalled_ = postPetInstalled;
    buttons_ = ToolButtons::Rows(postPetInstalled || pluginFolderExists);
    // Looked up again at each build, because the optional POSTPET button shifts what follows it.
    // The mirror is told after this, when the positions are already valid.
    for (size_t k = 0; k < kept_.size(); ++k) kept_[k] = positionOfKey(ToolButtons::KeptKey(ToolKept(k)));
    if (mirror_) mirror_->buttonsBuilt(buttons_);
}

// Returns a position counted from 1, or 0 when there is none. Without the test for an empty key,
// the first separator would be found.
int TreeToolbar::positionOfKey(const QString& key) const {
    if (key.isEmpty()) return 0;
    for (int i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].key == key) return i + 1;
    return 0;
}

// Callers must have checked the position; it is used as an index here without a test.
void TreeToolbar::changed(int position) {
    if (mirror_) mirror_->buttonChanged(position, buttons_[position - 1]);
}

// A position out of range, such as the 0 of a missing button, is ignored, and an unchanged value
// is not reported to the mirror.
void TreeToolbar::setEnabled(int position, bool enabled) {
    if (position < 1 || position > count() || buttons_[position - 1].enabled == enabled) return;
    buttons_[position - 1].enabled = enabled;
    changed(position);
}

// Pressing a Group button releases its neighbours in both directions up to the first row of
// another style. With LARGE, LIST, DETAIL at 29 to 31 and LARGE down, pressing 31 releases 29 and
// stops at the separator in 28. The inner calls pass false, so they go no deeper, and the mirror
// hears of the releases before the press.
void TreeToolbar::setPressed(int position, bool pressed) {
    if (position < 1 || position > count()) return;
    ToolButton& b = buttons_[position - 1];
    if (b.pressed == pressed) return;
    b.pressed = pressed;
    // One button of a group is down at a time.
    if (pressed && b.style == ToolStyle::Group)
        for (int i = position - 1; i >= 1 && buttons_[i - 1].style == ToolStyle::Group; --i) setPressed(i, false);
    if (pressed && b.style == ToolStyle::Group)
        for (int i = position + 1; i <= count() && buttons_[i - 1].style == ToolStyle::Group; ++i) setPressed(i, false);
    changed(position);
}

void TreeToolbar::setPicture(int position, const QString& image) {
    if (position < 1 || position > count() || buttons_[position - 1].image == image) return;
    buttons_[position - 1].image = image;
    changed(position);
}

void TreeToolbar::setTip(int position, const QString& tip) {
    if (position < 1 || position > count() || buttons_[position - 1].tip == tip) return;
    buttons_[position - 1].tip = tip;
    changed(position);
}

// The key changes together with the picture, so the next click on the same button reaches the
// FINDSTOP branch of ButtonClick.
void TreeToolbar::setSearching(bool searching) {
    const int position = kept(ToolKept::kFind) + 2;
    // FIND lies two after the search placeholder. When that was not found, its kept position is 0
    // and the sum 2, which this test rejects.
    if (position < 3 || position > count()) return;
    const QString key = searching ? QStringLiteral("FINDSTOP") : QStringLiteral("FIND");
    buttons_[position - 1].key = key;
    buttons_[position - 1].image = key;
    changed(position);
}

void TreeToolbar::ConnectButtonSet(bool connected) {
    const int position = kept(ToolKept::kDengon);
    if (position == 0) return;
    ToolButton& b = buttons_[position - 1];
    b.image = connected ? QStringLiteral("CONNECT") : QStringLiteral("DISCONNECT");
    // The tip reads "伝言板／接続" when connected and "伝言板／非接続" when not.
    b.tip = QStringLiteral("伝言板／") + (connected ? QString() : QStringLiteral("非")) + QStringLiteral("接続");
    changed(position);
}

void TreeToolbar::beep() const {
    if (calls_.beep) calls_.beep();
}

// When this gives false the command is dropped without a beep. After true, lockFree must follow on
// each way out.
bool TreeToolbar::lockTake() { return form_.WorkLockGet(); }
void TreeToolbar::lockFree() { ProxyModule::WorkLockFree(TreeForm::kWorkOwner); }

void TreeToolbar::ButtonClick(int position, bool pressed) {
    if (position < 1 || position > count()) return;
    // A copy, not a reference: setSearching may change the button's key while the click is being
    // handled.
    const QString key = buttons_[position - 1].key;
    // The widget's state; a group button goes down below, its others up.
    if (buttons_[position - 1].style != ToolStyle::Group) buttons_[position - 1].pressed = pressed;
    MainFormPort* mainForm = ProxyModule::MainForm();
    if (key == u"MAILRECV" || key == u"MAILSEND") {
        // These buttons are of the Check style and would stay down after a click, so they are
        // released at once. The pressed state stored above lets setPressed see a change and tell
        // the mirror.
        setPressed(position, false);
        if (mainForm) key == u"MAILRECV" ? mainForm->RecvClick() : mainForm->SendClick();
    } else if (key == u"DENGON") {
        if (later_.messageBoard) later_.messageBoard();
    } else if (key == u"MAILLOG") {
        if (calls_.logButton) calls_.logButton(pressed);
    } else if (key == u"FACE") {
        if (calls_.faceWindowShow) calls_.faceWindowShow();
    } else if (key == u"SETTING") {
        if (calls_.settingsShow) calls_.settingsShow();
    } else if (key == u"MAILOPEN") {
        if (rows() < 1) return beep();
        if (!lockTake()) return;
        if (later_.listItemOpen) later_.listItemOpen();
        lockFree();
    } else if (key == u"MAILNEWWRITE") {
        if (calls_.newMail) calls_.newMail();
    } else if (key == u"PRINTER") {
        // The button and the menu entry are off while printShown runs, so printing cannot be
        // started from them a second time. The button is released afterwards even when the list
        // was empty.
        if (rows() > 0) {
            setEnabled(position, false);
            if (calls_.printMenuEnable) calls_.printMenuEnable(false);
            if (calls_.printShown) calls_.printShown();
            setEnabled(position, true);
            if (calls_.printMenuEnable) calls_.printMenuEnable(true);
        }
        setPressed(position, false);
    } else if (key == u"FIND") {
        if (later_.findStart) later_.findStart();
    } else if (key == u"FINDSTOP") {
        if (later_.findStop) later_.findStop();
    } else if (key == u"LARGE" || key == u"LIST" || key == u"DETAIL") {
        // The press goes through setPressed so that the other two come up. The offset from LARGE
        // is the view mode: 0, 1 or 2.
        setPressed(position, true);
        if (calls_.listViewModeSet) calls_.listViewModeSet(position - kept(ToolKept::kViewButtonBase));
    } else if (key == u"CHART") {
        if (later_.chartMenu) later_.chartMenu();
    } else if (key == u"HELP") {
        if (later_.helpContents) later_.helpContents();
    } else if (key == u"POSTPET") {
        petPress();
    } else if (key == u"HOLDERDOWN") {
        // The second argument is the entry for lists of external mails; it is empty here, while
        // reply and forward pass their own entry for both.
        listCommand(kReceivedEntry, QString(), -1);
    } else if (key == u"MAILREWRITE") {
        listCommand(kReplyEntry, kReplyEntry, -1);
    } else if (key == u"MAILRESEND") {
        listCommand(kForwardEntry, kForwardEntry, -1);
    } else if (key == u"MAILER") {
        listCommand(kMailerEntry, QString(), -1);
    } else if (key == u"USER") {
        listCommand(kUserEntry, QString(), -1);
    } else if (key == u"MAILTEXT" || key == u"MAILSRC" || key == u"MAILHTML") {
        listCommand(QString(), QString(), position - kept(ToolKept::kFirstView));
    }
}

// A view of 0 or more selects how the mail is shown and ignores both entries; -1 means a command.
// Reply in an own mail list calls mailListCmd with entry, in another mail list outMailListCmd with
// the node kind and outerEntry.
void TreeToolbar::listCommand(const QString& entry, const QString& outerEntry, int view) {
    if (rows() < 1) return beep();
    const int kind = calls_.openNodeKind ? calls_.openNodeKind() : 0;
    // Starting the mail client and editing the user also work on lists that hold no mails, so they
    // pass the mail list test and always take the mailListCmd way.
    const bool anyList = entry == kMailerEntry || entry == kUserEntry;
    if (view < 0 && !anyList && !MailSearch::IsMailList(kind)) return beep();
    if (!lockTake()) return;
    if (view >= 0) {
        if (calls_.mailViewSet) calls_.mailViewSet(view);
    } else if (anyList || MailSearch::IsOwnMailList(kind)) {
        if (later_.mailListCmd) later_.mailListCmd(entry);
    } else if (later_.outMailListCmd) {
        later_.outMailListCmd(kind, outerEntry);
    }
    lockFree();
}

// With Shift the pet is started when petUse is 1; otherwise its settings form is opened, or a beep
// given when that form is open already. This way does not need the PostPet client, which only the
// plain click tests for.
void TreeToolbar::petPress() {
    if (calls_.shiftDown && calls_.shiftDown()) {
        if (MainOptions::Current().petUse == 1) {
            TreeModule::WandrelSwitchedOn();
            TreeModule::WandrelStartSaved();
            // Waiting events are handled between the start and the notice, so other code of the
            // window can run at this point.
            if (calls_.pumpEvents) calls_.pumpEvents(kPetStartPump);
            TreeModule::WandrelNotice(kPetFollowWindow, qint64(calls_.windowHandle ? calls_.windowHandle() : 0), -1,
                                      -1, -1, QString(), -1);
        } else if (calls_.petSetFormOpen && calls_.petSetFormOpen()) {
            beep();
        } else if (calls_.petSetFormStart) {
            calls_.petSetFormStart();
        }
        return;
    }
    if (!postPetInstalled_) return beep();
    // The window check is made only when the start call reports success.
    if (Companions::TaskActiveChkAndStart(kPetSwitcherSlot))
        Companions::TaskWindowChk(kPetSwitcher, -1);
}

// The ten keys belong to 0 to 9; a number outside that range gives "POST", the same as 0.
QString TreeToolbar::WaitPictureKey(int n) {
    static const char* const keys[] = {"POST", "KAME", "RABI", "BEAR", "CAT", "DOGY", "HAM", "PENG", "MECA", "UMA"};
    return QString::fromLatin1(keys[n >= 0 && n <= 9 ? n : 0]);
}

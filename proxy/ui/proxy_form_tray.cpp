// The main window's toolbar, tray menu, tray events and own buttons, and
// what the timed jobs ask of the window.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/ui/window_routines.h"
#include "maillib/companions/main_options.h"
#include "maillib/companions/record_senders.h"
#include "proxy/ports.h"
#include "proxy/housekeeping/age_passes.h"
#include "proxy/intake/companion_services.h"
#include "proxy/notice/new_mail_notify.h"
#include "proxy/notice/pop_up_list.h"
#include "proxy/startup/shared_data.h"
#include "proxy/ui/log_form.h"
#include "proxy/ui/proxy_form.h"
#include "proxy/ui/proxy_toolbar.h"
#include "foundation/ui/station_pictures.h"
#include "proxy/ui/tray_icon.h"
#include "proxy/ui/tray_menu.h"
#include "store/requests/companion_asks.h"
#include "store/tree/mailchk_form_show.h"
#include "store/tree/tree_window.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These keys must match the key column of the toolbar's button table; a key the toolbar does not
// know is passed over silently, reading as 0 and taking no value.
const QString kTopMode = QStringLiteral("TopMode");
const QString kFileSave = QStringLiteral("FileSave");
const QString kRegist = QStringLiteral("Regist");
const QString kPopUpMail = QStringLiteral("PopUpMail");
const QString kDetailMail = QStringLiteral("DetailMail");
const QString kMailLog = QStringLiteral("MailLog");
constexpr int kPetFollowWindow = 16;
// The same numbers are emitted by SystemTrayIcon for a click (513) and a context request (516), so
// both places must change together.
constexpr int kLeftDown = 513;
constexpr int kRightDown = 516;

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(tip);
    b->setProperty("tag", QStringLiteral("0"));
    return b;
}

}  // namespace

// Makes the toolbar object still without buttons; ToolbarSetUp adds them later, and until then
// setting a button's value has no effect. Buttons and tray menu are wired to the same handlers, so
// an action behaves alike from either place.
void ProxyForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    Toolbar = new ProxyToolbar(this);
    Toolbar->onClick = [this](const QString& key) { ToolbarButtonClick(key); };
    layout->addWidget(Toolbar);
    auto* row = new QHBoxLayout;
    RECVCOM = Button(this, "RECVCOM", QStringLiteral("受信"), QStringLiteral("メール受信開始"));
    SENDCOM = Button(this, "SENDCOM", QStringLiteral("送信"), QStringLiteral("送信待ちメールの送信開始"));
    SENDCOM->setEnabled(false);
    MakeMailCom = Button(this, "MakeMailCom", QStringLiteral("メール作成"), QString());
    END_Com = Button(this, "END_Com", QStringLiteral("終了"), QStringLiteral("Ostrelを終了する"));
    for (QPushButton* b : {RECVCOM, SENDCOM, MakeMailCom, END_Com}) row->addWidget(b);
    layout->addLayout(row);
    connect(RECVCOM, &QPushButton::clicked, this, [this] { RecvClick(); });
    connect(SENDCOM, &QPushButton::clicked, this, [this] { SendClick(); });
    connect(MakeMailCom, &QPushButton::clicked, this, [this] { MakeMailCom_Click(); });
    connect(END_Com, &QPushButton::clicked, this, [this] { END_Com_Click(); });

    M_S = new TrayMenu(this);
    M_S->onMain = [this](int i) { M_S_Main_Click(i); };
    M_S->onDetail = [this](int i) { M_S_Detail_Click(i); };
    M_S->onPopupSub = [this](int box) { M_S_Popup_Sub_Click(box); };
    M_S->onMail = [this](int i) { M_S_Mail_Click(i); };
    M_S->onLog = [this] { M_S_Log_Click(); };
    M_S->onSet = [] { TreeModule::MailchkFormShow(0); };
    M_S->onEnd = [this] { END_Com_Click(); };

    // The window last in use comes forward when a second start asks.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A null "now" means the focus left the program, so the last window is kept for
        // BringForward. This window is left out, as it is not one to bring forward. The QPointer
        // clears itself when the remembered window is destroyed.
        if (now && now->window() != this) lastActive_ = now->window();
    });
    // Only the intervals are set here, 200 ms and 10 seconds; neither timer is started.
    delayTimer_.setInterval(200);
    intervalTimer_.setInterval(10000);
}

// Without shared data the toolbar gets a null image list, but its buttons are still made.
void ProxyForm::ToolbarSetUp() {
    const ItemForm* data = SharedData::Form();
    Toolbar->ToolbarSetUp(data ? &data->TreeImage : nullptr);
}

// The value is set first because the handler reads it back from the button. Setting it does not
// run the handler, hence the explicit call.
void ProxyForm::ToolbarButtonPress(const QString& key, int value) {
    Toolbar->setValue(key, value);
    ToolbarButtonClick(key);
}

// On a user's click Qt has already flipped the check button when this runs, so the value is the
// new state: 1 means just pressed, 0 just released.
void ProxyForm::ToolbarButtonClick(const QString& key) {
    const int value = Toolbar->value(key);
    if (key == kTopMode) {
        // This branch flips the option and does not look at the button's value: 0 becomes 1,
        // anything else becomes 0.
        options.topMost = options.topMost == 0 ? 1 : 0;
        TopModeSet();
    } else if (key == kFileSave) {
        LVModule::SaveDirtyTables(0);
        Housekeeping::MailFuriwakeAll(-1);
        // The work ran within the click, so the button is released at once and acts as a push
        // button although it is checkable.
        Toolbar->setValue(key, 0);
    } else if (key == kRegist) {
        TreeModule::MailchkFormShow(0);
        Toolbar->setValue(key, 0);
    } else if (key == kPopUpMail) {
        if (value == 1) {
            // With no row in the receive box there is nothing to pop up: the beep tells the user
            // and the button goes back up, so that it does not claim a notifier is showing.
            if (NewMailNotice::BoxRowCount(MailBoxes::kReceive) > 0) {
                Companions::PopUpReq(MailBoxPath(MailBoxes::kReceive), TableFileName(MailBoxes::kReceive), 0,
                                      QString());
            } else {
                QApplication::beep();
                Toolbar->setValue(key, 0);
            }
        } else if (Companions::SlotStates[SlotPopUp] != SlotStateNone) {
            // The slot is marked as none along with sending Quit, so releasing the button again
            // finds nothing to end and sends no second Quit.
            Companions::SlotStates[SlotPopUp] = SlotStateNone;
            QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotPopUp);
        }
    } else if (key == kDetailMail) {
        MailboxWindowToggle(value);
    } else if (key == kMailLog) {
        // The mailbox window has a log button of its own; it is kept in step even when the log
        // window is not loaded and the next line returns.
        TreeModule::Window().toolButtonPress(QStringLiteral("MAILLOG"), value == 1);
        if (!logForm_) return;
        if (value == 1) {
            // showNormal also brings back a minimized window, which show alone would leave
            // minimized.
            logForm_->showNormal();
            logForm_->show();
            logForm_->activateWindow();
        } else {
            logForm_->hide();
        }
    }
}

// Shows or hides the mailbox window; the desktop pet follows the shown one.
void ProxyForm::MailboxWindowToggle(int value) {
    // The handle goes to the pet after hiding as well as after showing, and just when the pet
    // option is exactly 1.
    const qint64 handle = qint64(ProxyCall::MailboxWindowShow(value));
    if (MainOptions::Current().petUse == 1) TreeModule::WandrelNotice(kPetFollowWindow, handle, -1, -1, -1, QString(), -1);
}

// Midnight: the mailbox window's date ranges move on (a loaded window only).
void ProxyForm::TreeRangeChange() { TreeModule::Window().treeRangeChange(); }

void ProxyForm::TopModeSet() {
    const bool top = options.topMost == 1;
    // Must be read before the flag changes, since the change itself hides the window and the
    // answer would then be no.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, top);
    if (shown) show();  // changing the flag hides a shown window
    // Picture and tip name what the next click does, not the present state: while the window is on
    // top they offer the way back to normal.
    Toolbar->setPicture(kTopMode, top ? QStringLiteral("BACK") : QStringLiteral("FRONT"));
    if (QAction* b = Toolbar->button(kTopMode))
        b->setToolTip(top ? QStringLiteral("通常表示に戻す") : QStringLiteral("常に手前に表示する"));
}

// A left click stops the flashing and opens the mailbox window, a right click opens the menu at
// the pointer. 515, sent for a double click, is left without effect.
void ProxyForm::TrayMouseMessage(int message) {
    if (message == kLeftDown) {
        NewMailNotice::FlashTimerStop();
        M_S_Detail_Click(0);
    } else if (message == kRightDown) {
        M_S->popup(QCursor::pos());
    } else if (message != 515) {
        // The pointer rests on the icon: its tip shows the caption.
        TrayTipRefresh();
    }
}

// trayTip_ holds the tip last given to the icon, so an unchanged caption costs no call.
// TrayPictureSet sends the same field again with a new picture, so it must be updated together
// with the icon.
void ProxyForm::TrayTipRefresh() {
    if (windowTitle() == trayTip_) return;
    trayTip_ = windowTitle();
    tray_.Modify(trayIcon_, trayTip_);
}

// Index 0 shows the window, another index hides it. The showing does not last: the paint it causes
// reaches StayHidden, which hides this window and opens the mailbox window.
void ProxyForm::M_S_Main_Click(int index) {
    if (index == 0) {
        showNormal();
        show();
        QCoreApplication::processEvents();
        activateWindow();
    } else {
        hide();
    }
}

// Index 0 shows the mailbox window (value 1), another index hides it (value 0). The button is set
// without its handler, so the toggle is called here directly, once.
void ProxyForm::M_S_Detail_Click(int index) {
    const int value = index == 0 ? 1 : 0;
    Toolbar->setValue(kDetailMail, value);
    MailboxWindowToggle(value);
}

void ProxyForm::M_S_Popup_Sub_Click(int box) { NewMailNotice::PopUpListShow(box); }

// Index 0 receives, 1 sends, and any other index starts a new mail.
void ProxyForm::M_S_Mail_Click(int index) {
    if (index == 0) RecvClick();
    else if (index == 1) SendClick();
    else MakeMailCom_Click();
}

// Presses with value 1 every time, so choosing the item while the log shows brings it to the front
// and does not close it.
void ProxyForm::M_S_Log_Click() { ToolbarButtonPress(kMailLog, 1); }

void ProxyForm::MakeMailCom_Click() {
    Table none;
    Companions::MailSendReqRow(0, 0, none, QString(), 0, -1);
}

// Both log buttons go up by value alone; the click handler is not run, as its work would be to
// hide a window that is already hidden.
void ProxyForm::LogButtonsRelease() {
    Toolbar->setValue(kMailLog, 0);
    TreeModule::Window().toolButtonPress(QStringLiteral("MAILLOG"), false);
}

// Sets the value without the handler, which would otherwise send Quit to a notifier that is still
// marked as running.
void ProxyForm::PopUpButtonRelease() { Toolbar->setValue(kPopUpMail, 0); }

// Prefers the window that last had the focus. Failing that it goes through the top-level windows,
// skipping this one, hidden ones and menus; the loop does not stop at a match, so the last one
// found wins.
void ProxyForm::BringForward() {
    QWidget* target = lastActive_.data();
    if (!target || target == this) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible() && !qobject_cast<QMenu*>(w)) target = w;
    }
    // The test is repeated because the search may find nothing and leave the target null or this
    // window; then nothing comes forward.
    if (target && target != this) AllDEF::WindowFrontSet(target);
}

QString ProxyForm::Tag() const { return QStringLiteral("Kivo Ｍａｉｌ"); }

void ProxyForm::RecvCaptionSet(const QString& caption) { RECVCOM->setText(caption); }
void ProxyForm::RecvToolTipSet(const QString& tip) {
    RECVCOM->setToolTip(tip);
    // The mailbox window's receive button carries the same tip, so both are set together.
    TreeModule::Window().toolButtonTipSet(QStringLiteral("MAILRECV"), tip);
}
void ProxyForm::SendCaptionSet(const QString& caption) { SENDCOM->setText(caption); }
void ProxyForm::SendEnabledSet(bool enabled) { SENDCOM->setEnabled(enabled); }
// The button, the tray menu and the port's callers all start a receive run through here.
void ProxyForm::RecvClick() { services_.ReceiveRun(); }
void ProxyForm::SendClick() { services_.SendRun(); }
void ProxyForm::PopUpButtonSet(int value) { Toolbar->setValue(kPopUpMail, value); }

QIcon ProxyForm::TrayPicture(const QString& key) const {
    const ItemForm* data = SharedData::Form();
    return StationPictures::Picture(data ? &data->TreeImage : nullptr, key);
}

// The key is kept for trayPictureKey. Modify takes picture and tip together, so the present tip is
// passed again.
void ProxyForm::TrayPictureSet(const QString& key) {
    trayKey_ = key;
    trayIcon_ = TrayPicture(key);
    tray_.Modify(trayIcon_, trayTip_);
}

void ProxyForm::CaptionFlash(bool on) {
    // The off phase needs no call: an alert without a duration lasts until the window becomes
    // active.
    if (on) QApplication::alert(this);
}

// The main window is never the one to see: whatever shows it gets the
// mailbox window instead.
void ProxyForm::StayHidden() {
    // A resize can also reach a window that is not shown; it must not open the mailbox window.
    if (!isVisible()) return;
    // The hiding waits for the event loop because this runs inside a paint or resize event. With
    // this window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Several events may have queued several calls. The first hides the window; the others
        // stop here and do not open the mailbox window again.
        if (!isVisible()) return;
        hide();
        M_S_Detail_Click(0);
    });
}

// Paint and resize events are where a showing of this window is noticed, whatever caused it.
void ProxyForm::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    StayHidden();
}

void ProxyForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    StayHidden();
}

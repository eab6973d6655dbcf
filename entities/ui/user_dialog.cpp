/*
 * Shows a UserForm in a modal window and supplies the links through which the form opens message
 * boxes and the account dialog. The form owns the state: a widget's signal calls a form method,
 * then AfterAction either ends the dialog, when the form is closed, or runs Refresh to write the
 * form's controls back into the widgets. Two timers feed the form in the same way and run only
 * while it asks for them. UserDialogHost wraps this for callers and shows nothing where there is
 * no display.
 */
#include "entities/ui/user_dialog.h"

#include "entities/accounts/acount_form.h"
#include "entities/ui/acount_dialog.h"
#include "entities/ui/entity_dialog_boxes.h"
#include "entities/users/user_form_texts.h"
#include "foundation/controls/msg_box_options.h"
#include "foundation/tables/image_list.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/no_display.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

namespace UT = UserFormTexts;

const QString kFriendAcount = QStringLiteral("友達のｱｶｳﾝﾄ");
const QString kNick = QStringLiteral("ﾆｯｸﾈｰﾑ");
const QString kOwnAcount = QStringLiteral("自分のｱｶｳﾝﾄ");
const QString kMaster = QStringLiteral("自分のﾏｽﾀｰ");
const QString kMailer = QStringLiteral("ﾒｰﾗｰ情報");
// Entry k belongs to HolderCom[k], HolderINFO[k] and the form's HolderComClick(k).
const QString kHolderLabels[] = {QStringLiteral("受信ﾒｰﾙ保管"), QStringLiteral("送信ﾒｰﾙ保管"),
                                 QStringLiteral("ﾕｰｻﾞ表示")};
const QString kHolderTips[] = {QStringLiteral("受信メールを保管するホルダーを選択してください。"),
                               QStringLiteral("送信メールを保管するホルダーを選択してください。"),
                               QStringLiteral("ﾕｰｻﾞｰ表示をするホルダーを選択してください。")};
// In the address, nickname and picture arrays index 0 is the friend and 1 is the user's own side.
const QString kAccTips[] = {QStringLiteral("友達のメールアドレスを入力してください。"),
                            QStringLiteral("KivoMailで使用する自分のメールアドレスを入力してください。")};
const QString kAliasTips[] = {QStringLiteral("友達のニックネームを入力してください。"),
                              QStringLiteral("自分のニックネームを入力してください。")};
const QString kMasterTip = QStringLiteral("ｱｶｳﾝﾄを選択してください（実際に送られてきたﾒｰﾙｱﾄﾞﾚｽ）");
const QString kMailerTip = QStringLiteral("このﾕｻﾞｰに対して使用するﾒｰﾗｰを選択する");
const QString kDelTip = QStringLiteral("自動で削除ホルダーに移動する設定");
const QString kImageTips[] = {QStringLiteral("友達のイメージ"), QStringLiteral("自分のイメージ")};

// Only what differs is set, so a field keeps its cursor while the user types.
void ShowCombo(QComboBox* box, const UserForm::Combo& combo) {
    QStringList items, shown;
    for (const UserForm::Entry& e : combo.items) items << e.text;
    for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
    if (shown != items) {
        box->clear();
        box->addItems(items);
    }
    // The order matters: changing the index of an editable box also replaces its text, so the text
    // comes last. With index -1 and the text abc, the index step empties the field and the next
    // line puts abc into it.
    if (box->currentIndex() != combo.index) box->setCurrentIndex(combo.index);
    if (box->isEditable() && box->currentText() != combo.text) box->setEditText(combo.text);
    box->setEnabled(combo.enabled);
}

// The large mail picture of the key (the first picture for an unknown key);
// the key as text where no picture is loaded.
void ShowPicture(QLabel* label, const QString& key) {
    const ImageList* large = SharedMailImageList(true);
    // An empty key is looked up as a single space. A missing picture list gives a null pixmap,
    // which leads to the text branch below.
    const QPixmap picture =
        large ? large->picture(AllDEF::ImageIndexGet(key.isEmpty() ? QStringLiteral(" ") : key)).value<QPixmap>()
              : QPixmap();
    if (picture.isNull()) {
        label->setPixmap(QPixmap());
        label->setText(key);
    } else {
        label->setPixmap(picture);
    }
}

}  // namespace

// Refresh uses the widgets and timers without null checks, so Build has to run first.
UserDialog::UserDialog(UserForm& form, QWidget* parent) : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("UserForm"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    Build();
    Refresh();
    BaseModule::FormPlaceLoad(this, 0, 0);
}

// The place is not saved here; AfterAction and reject save it when the dialog ends.
UserDialog::~UserDialog() = default;

void UserDialog::Build() {
    // Without tracking, Qt reports mouse moves only while a button is held, and mouseMoveEvent
    // would miss plain movement.
    setMouseTracking(true);
    auto* grid = new QGridLayout;
    // Labels made here send their events through eventFilter, which reports a press on one to the
    // form as a mouse move.
    const auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->installEventFilter(this);
        return l;
    };
    for (int i = 0; i < 2; ++i) {
        AccComb[i] = new QComboBox(this);
        AliasComb[i] = new QComboBox(this);
        for (QComboBox* c : {AccComb[i], AliasComb[i]}) {
            c->setEditable(true);
            // Keeps Enter from adding the typed text to the list, which would make the list differ
            // from the form's items.
            c->setInsertPolicy(QComboBox::NoInsert);
            c->lineEdit()->installEventFilter(this);
        }
        AccComb[i]->setMinimumContentsLength(26);
        AliasComb[i]->setMinimumContentsLength(14);
        AccComb[i]->setToolTip(kAccTips[i]);
        AliasComb[i]->setToolTip(kAliasTips[i]);
        grid->addWidget(label(i == 0 ? kFriendAcount : kOwnAcount), i, 0);
        grid->addWidget(AccComb[i], i, 1);
        grid->addWidget(label(kNick), i, 2);
        grid->addWidget(AliasComb[i], i, 3);
        // textEdited does not fire for setEditText, nor activated for setCurrentIndex, so Refresh
        // can change the boxes without coming back to these slots.
        connect(AccComb[i]->lineEdit(), &QLineEdit::textEdited, this, [this, i](const QString& text) {
            form_.AccCombChange(i, text);
            AfterAction();
        });
        connect(AccComb[i], &QComboBox::activated, this, [this, i](int index) {
            form_.AccCombClick(i, index);
            AfterAction();
        });
        connect(AliasComb[i]->lineEdit(), &QLineEdit::textEdited, this, [this, i](const QString& text) {
            form_.AliasCombChange(i, text);
            AfterAction();
        });
        connect(AliasComb[i], &QComboBox::activated, this, [this, i](int index) {
            form_.AliasCombClick(i, index);
            AfterAction();
        });
    }
    MasterComb = new QComboBox(this);
    MasterComb->setToolTip(kMasterTip);
    MailerCombo = new QComboBox(this);
    MailerCombo->setToolTip(kMailerTip);
    grid->addWidget(label(kMaster), 2, 0);
    grid->addWidget(MasterComb, 2, 1);
    grid->addWidget(label(kMailer), 2, 2);
    grid->addWidget(MailerCombo, 2, 3);
    connect(MasterComb, &QComboBox::activated, this, [this](int index) {
        form_.MasterCombClick(index);
        AfterAction();
    });
    connect(MailerCombo, &QComboBox::activated, this, [this](int index) {
        form_.MailerComboClick(index);
        AfterAction();
    });
    for (int k = 0; k < 3; ++k) {
        HolderCom[k] = new QPushButton(QStringLiteral("..."), this);
        HolderCom[k]->setToolTip(kHolderTips[k]);
        HolderCom[k]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        HolderINFO[k] = new QLabel(this);
        HolderINFO[k]->setFrameShape(QFrame::StyledPanel);
        auto* line = new QHBoxLayout;
        line->addWidget(HolderCom[k]);
        line->addWidget(HolderINFO[k], 1);
        grid->addWidget(label(kHolderLabels[k]), 3 + k, 0);
        grid->addLayout(line, 3 + k, 1, 1, 3);
        connect(HolderCom[k], &QPushButton::clicked, this, [this, k] {
            form_.HolderComClick(k);
            AfterAction();
        });
    }

    auto* modes = new QHBoxLayout;
    const QString modeCaptions[] = {QStringLiteral("受信"), QStringLiteral("送信")};
    for (int i = 0; i < 2; ++i) {
        MailModeOpt[i] = new QRadioButton(modeCaptions[i], this);
        modes->addWidget(MailModeOpt[i]);
        connect(MailModeOpt[i], &QRadioButton::clicked, this, [this, i] {
            form_.MailModeOptClick(i);
            AfterAction();
        });
    }
    modes->addSpacing(16);
    MLCheck = new QCheckBox(QStringLiteral("ML"), this);
    DelCheck = new QCheckBox(QStringLiteral("削除"), this);
    DelCheck->setToolTip(kDelTip);
    AutoHTMLCheck = new QCheckBox(QStringLiteral("HTML"), this);
    for (QCheckBox* c : {MLCheck, DelCheck, AutoHTMLCheck}) modes->addWidget(c);
    // The argument is the state after the click. The Refresh that follows sets the box from the
    // form, so the form's value wins if it differs.
    connect(MLCheck, &QCheckBox::clicked, this, [this](bool on) {
        form_.MLCheckClick(on);
        AfterAction();
    });
    connect(DelCheck, &QCheckBox::clicked, this, [this](bool on) {
        form_.DelCheckClick(on);
        AfterAction();
    });
    connect(AutoHTMLCheck, &QCheckBox::clicked, this, [this](bool on) {
        form_.AutoHTMLCheckClick(on);
        AfterAction();
    });
    modes->addStretch();

    // The own pet on the left, the friend's on the right.
    auto* pets = new QHBoxLayout;
    for (int s : {1, 0}) {
        Image1[s] = new QLabel(this);
        Image1[s]->setToolTip(kImageTips[s]);
        Image1[s]->setFrameShape(QFrame::Box);
        Image1[s]->setAlignment(Qt::AlignCenter);
        Image1[s]->setMinimumSize(48, 36);
        PetLabel[s] = new QLabel(this);
        PetLabel[s]->setToolTip(kImageTips[s]);
        auto* column = new QVBoxLayout;
        column->addWidget(Image1[s], 0, Qt::AlignHCenter);
        column->addWidget(PetLabel[s], 0, Qt::AlignHCenter);
        pets->addLayout(column);
        // Added after the first of the two columns, so the arrow lands between the two pictures.
        if (s == 1) pets->addWidget(label(QStringLiteral("⇒")));
    }
    pets->addStretch();

    AcountCom = new QPushButton(QStringLiteral("ｱｶｳﾝﾄ"), this);
    AddressCom = new QPushButton(QStringLiteral("ｱﾄﾞﾚｽ"), this);
    MailCom = new QPushButton(QStringLiteral("ﾒｰﾙ表示"), this);
    HTMLCom = new QPushButton(QStringLiteral("HTML化定義"), this);
    ExeCom[0] = new QPushButton(UT::kExeRegister, this);
    ExeCom[1] = new QPushButton(UT::kCancel, this);
    RestCom = new QPushButton(UT::kReset, this);
    ExeCom[0]->setDefault(true);
    // Pairs each button with the form method its click runs. AfterAction follows in each case, so
    // the cancel button ends the dialog there once the form is closed, and not through reject.
    const std::pair<QPushButton*, void (UserForm::*)()> actions[] = {
        {AcountCom, &UserForm::AcountComClick}, {AddressCom, &UserForm::AddressComClick},
        {MailCom, &UserForm::MailComClick},     {HTMLCom, &UserForm::HTMLComClick},
        {ExeCom[0], &UserForm::ExeClick},       {ExeCom[1], &UserForm::CancelClick},
        {RestCom, &UserForm::RestComClick}};
    // The slots hold the form itself: reached through the captured dialog, the
    // sanitized build met a bad object in the member-pointer call.
    UserForm* form = &form_;
    for (const auto& [button, action] : actions) {
        // A structured binding cannot be captured by a lambda in C++17, hence the copy.
        const auto run = action;
        connect(button, &QPushButton::clicked, this, [this, form, run] {
            (form->*run)();
            AfterAction();
        });
    }
    auto* tools = new QHBoxLayout;
    for (QPushButton* b : {AcountCom, AddressCom, MailCom, HTMLCom}) tools->addWidget(b);
    tools->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {ExeCom[0], ExeCom[1], RestCom}) buttons->addWidget(b);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(modes);
    top->addLayout(pets);
    top->addLayout(tools);
    top->addLayout(buttons);
    // The window keeps to the size the layout asks for, and the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // Both timers are created stopped; Refresh starts and stops them as the form asks. A tick also
    // runs AfterAction, so it can end the dialog if the form has closed.
    Waittimer = new QTimer(this);
    Waittimer->setInterval(1000);
    connect(Waittimer, &QTimer::timeout, this, [this] {
        form_.WaitTimerTick();
        AfterAction();
    });
    InputTimer = new QTimer(this);
    InputTimer->setInterval(100);
    connect(InputTimer, &QTimer::timeout, this, [this] {
        form_.InputTimerTick();
        AfterAction();
    });
}

void UserDialog::Refresh() {
    // eventFilter reads this flag and does not report key presses to the form while the widgets
    // are being set.
    refreshing_ = true;
    const UserForm::Controls& shown = form_.controls();
    setWindowTitle(shown.caption.isEmpty() ? UT::kCaption : shown.caption);
    ExeCom[0]->setText(shown.exeCaption);
    for (int i = 0; i < 2; ++i) {
        ShowCombo(AccComb[i], shown.AccComb[i]);
        ShowCombo(AliasComb[i], shown.AliasComb[i]);
    }
    ShowCombo(MasterComb, shown.MasterComb);
    ShowCombo(MailerCombo, shown.MailerCombo);
    for (int k = 0; k < 3; ++k) {
        HolderINFO[k]->setText(shown.HolderINFO[k].caption);
        HolderINFO[k]->setEnabled(shown.HolderINFO[k].enabled);
        HolderCom[k]->setEnabled(shown.HolderINFO[k].enabled);
    }
    for (int i = 0; i < 2; ++i) {
        MailModeOpt[i]->setChecked(shown.MailModeOpt[i]);
        MailModeOpt[i]->setEnabled(shown.mailModeEnabled);
        ShowPicture(Image1[i], shown.Image1[i].imageKey);
        PetLabel[i]->setText(shown.Image1[i].label);
    }
    MLCheck->setChecked(shown.MLCheck.checked);
    DelCheck->setChecked(shown.DelCheck.checked);
    AutoHTMLCheck->setChecked(shown.AutoHTMLCheck.checked);
    MailCom->setEnabled(shown.mailComEnabled);
    // A running timer is left alone, because start would begin its interval again. With InputTimer
    // calling Refresh every 100 ms, a Waittimer restarted each time would never reach its 1000 ms.
    if (form_.idleArmed() && !Waittimer->isActive()) Waittimer->start();
    if (!form_.idleArmed()) Waittimer->stop();
    if (shown.inputTimerOn && !InputTimer->isActive()) InputTimer->start();
    if (!shown.inputTimerOn) InputTimer->stop();
    refreshing_ = false;
}

void UserDialog::AfterAction() {
    // A closed form is not refreshed any more. done ends exec without calling reject, so
    // CancelClick is not run again. A result of 12 becomes Accepted and 0 becomes Rejected, while
    // start returns the number itself.
    if (form_.closed()) {
        Waittimer->stop();
        InputTimer->stop();
        BaseModule::FormPlaceSave(this);
        done(form_.result() > 0 ? QDialog::Accepted : QDialog::Rejected);
        return;
    }
    Refresh();
    // Codes 0 and 1 are the address boxes, 2 and 3 the nickname boxes and 4 the mailer box, so 3
    // gives AliasComb[1]. Other values leave the focus where it is.
    const int focus = form_.focusControl();
    if (focus >= 0 && focus < 2) AccComb[focus]->setFocus();
    if (focus >= 2 && focus < 4) AliasComb[focus - 2]->setFocus();
    if (focus == 4) MailerCombo->setFocus();
}

int UserDialog::start() {
    // A form that closed before the window was shown has its result already, so exec is skipped.
    if (form_.closed()) return form_.result();
    Refresh();
    exec();
    return form_.result();
}

bool UserDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLabel*>(watched)) form_.MouseMove();
    if (event->type() == QEvent::KeyPress && !refreshing_) {
        form_.KeyDown();
        // This path runs no Refresh, so the timer is stopped right here if the form no longer
        // wants it.
        if (!form_.idleArmed()) Waittimer->stop();
    }
    return QDialog::eventFilter(watched, event);
}

void UserDialog::mouseMoveEvent(QMouseEvent* event) {
    form_.MouseMove();
    QDialog::mouseMoveEvent(event);
}

// CancelClick runs only on a form that is still open, so a form that has already closed is not
// cancelled on top of that.
void UserDialog::reject() {
    // Esc and the window's close box cancel as the cancel button does.
    if (!form_.closed()) form_.CancelClick();
    // This way out bypasses AfterAction, so the timers are stopped and the place is saved here as
    // well.
    Waittimer->stop();
    InputTimer->stop();
    BaseModule::FormPlaceSave(this);
    QDialog::reject();
}

UserDialogHost::UserDialogHost(UserFormLinks services, std::function<void(int)> settingCount)
    : services_(std::move(services)), settingCount_(std::move(settingCount)) {}

// Starts from a copy of the caller's services and replaces the links for boxes, beep and account
// dialog; services_ itself stays unchanged for the next call.
UserFormLinks UserDialogHost::links() {
    UserFormLinks l = services_;
    l.notice = EntityDialogBoxes::Warn;
    // The second argument picks the default button: 1 here, 2 in the next link. Both pass on
    // MsgYesNo's result without the comparison with 6 that EntityDialogBoxes::AskYesNo makes.
    l.askYesNo = [](const QString& m) { return MsgOutModule::MsgYesNo(m, 1, MsgAlign::kCenter, MsgIcon::kQuestion, 0); };
    l.askYesNoDefaultNo = [](const QString& m) {
        return MsgOutModule::MsgYesNo(m, 2, MsgAlign::kCenter, MsgIcon::kQuestion, 0);
    };
    l.beep = [] { QApplication::beep(); };
    l.acountDialog = [](AcountForm& form) {
        AcountDialog dialog(form);
        return dialog.start();
    };
    return l;
}

void UserDialogHost::show(UserForm& form) {
    // Nobody could fill the dialog where nothing is shown: it counts as cancelled.
    if (NoDisplay::Active()) return;
    // The dialog lives only for this call; the outcome stays in the form, which belongs to the
    // caller.
    UserDialog dialog(form);
    dialog.start();
}

void UserDialogHost::beep() { QApplication::beep(); }

void UserDialogHost::settingCountSet(int kind) {
    // Calling an empty std::function throws, so a host built without this callback does nothing
    // here.
    if (settingCount_) settingCount_(kind);
}

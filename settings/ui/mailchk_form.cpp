/*
 * Presents the mail-check settings on four tab pages and keeps them in step with a MailchkDialog,
 * which owns the values and the rules. User input runs through edited(), which changes the dialog
 * object and then calls sync() to write the whole state back to the widgets. The flag syncing_
 * stops the signals raised by that writing from coming back as input. Account rows and the WAV
 * list vary in length, so they are rebuilt before a sync when their lines may have changed.
 * Callers construct the form and then call start().
 */
#include "settings/ui/mailchk_form.h"

#include "foundation/ui/form_place.h"
#include "settings/ui/up_down_field.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kPageOfFrame[4] = {2, 0, 1, 3};  // BaseFrame(i) of page p, for the object names

// An empty tip leaves the box without a tooltip.
QCheckBox* NewCheck(const QString& caption, const QString& tip, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    if (!tip.isEmpty()) box->setToolTip(tip);
    return box;
}

// Sets value and availability together. setChecked does not emit clicked, the signal the check
// boxes are connected to.
void Show(QCheckBox* box, const MailchkDialog::Check& state) {
    box->setChecked(state.checked);
    box->setEnabled(state.enabled);
}

void EnableAll(const QList<QWidget*>& widgets, bool enabled) {
    for (QWidget* w : widgets) w->setEnabled(enabled);
}

QLabel* NewLabel(const QString& text, QWidget* parent, const QString& tip = QString()) {
    auto* label = new QLabel(text, parent);
    if (!tip.isEmpty()) label->setToolTip(tip);
    return label;
}

}  // namespace

// Builds the four pages first and then wraps each in a tab with its own confirm and cancel button.
// The handlers keep pointers into *dialog_, so the dialog object must stay the same one for the
// life of the form.
MailchkForm::MailchkForm(std::unique_ptr<MailchkDialog> dialog, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dialog_(std::move(dialog)) {
    setWindowTitle(QStringLiteral("メールチェック設定"));
    setObjectName(QStringLiteral("MailchkForm"));
    auto* layout = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    layout->addWidget(SSTab1);
    const QString captions[4] = {QStringLiteral("送受信"), QStringLiteral("チェック間隔"), QStringLiteral("開封処理"),
                                 QStringLiteral("音声")};
    QWidget* pages[4] = {page0(), page1(), page2(), page3()};
    for (int p = 0; p < 4; ++p) {
        // Object names follow another numbering than the tabs: page 0 is named BaseFrame2 and page
        // 1 BaseFrame0.
        pages[p]->setObjectName(QStringLiteral("BaseFrame%1").arg(kPageOfFrame[p]));
        auto* frame = new QWidget(SSTab1);
        auto* column = new QVBoxLayout(frame);
        column->addWidget(pages[p], 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        Exe_Com[p] = new QPushButton(QStringLiteral("確定"), frame);
        END_Com[p] = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), frame);
        buttons->addWidget(Exe_Com[p]);
        buttons->addWidget(END_Com[p]);
        column->addLayout(buttons);
        SSTab1->addTab(frame, captions[p]);
        // Applies this page alone; changes on the other pages stay pending. The sync afterwards
        // refreshes the buttons from changed(p).
        connect(Exe_Com[p], &QPushButton::clicked, this, [this, p] {
            dialog_->apply(p);
            sync();
        });
        connect(END_Com[p], &QPushButton::clicked, this, [this, p] {
            dialog_->revert(p);
            // Reverting may bring back other accounts or WAV lines. sync() updates existing rows
            // but neither adds nor removes any, so these two lists are built anew first.
            if (p == 0) rebuildRows();
            if (p == 3) rebuildWavList();
            sync();
        });
    }
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    Fine_Com = new QPushButton(QStringLiteral("終了"), this);
    bottom->addWidget(Fine_Com);
    layout->addLayout(bottom);
    connect(Fine_Com, &QPushButton::clicked, this, &MailchkForm::finish);
    // Connected after the tabs were added, because adding the first tab already changes the
    // current index. The guard ignores the page switch that sync() makes itself.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int page) {
        if (!syncing_) dialog_->currentPage = page;
    });
    // Every 300 ms the dialog object gets a tick. The full sync follows only when the tick has
    // moved the slider value, so idle ticks leave the widgets alone.
    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, [this] {
        const int before = dialog_->sliderValue;
        dialog_->timerTick();
        if (dialog_->sliderValue != before) sync();
    });
    Timer1->start();
    BaseModule::FormPlaceLoad(this, 0, 0);
}

MailchkForm::~MailchkForm() { BaseModule::FormPlaceSave(this); }

// The rows and the WAV list must exist before sync() can fill them, and both are built from what
// dialog_->start has loaded.
void MailchkForm::start(int tag) {
    dialog_->start(tag);
    rebuildRows();
    rebuildWavList();
    sync();
}

// The common path for user input. Signals such as textChanged and valueChanged also fire when
// sync() sets a widget; these return at once, or each sync would change the dialog object and
// start another. The change runs before this returns, which is why callers may capture their
// locals by reference.
void MailchkForm::edited(const std::function<void()>& change) {
    if (syncing_) return;
    change();
    sync();
}

QWidget* MailchkForm::page0() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* heads = new QHBoxLayout;
    heads->addWidget(NewLabel(QStringLiteral("送"), page));
    heads->addWidget(NewLabel(QStringLiteral("受"), page));
    heads->addWidget(NewLabel(QStringLiteral("  アカウント名"), page), 1);
    grid->addLayout(heads, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("BasePic"));
    // Holds the account rows. It stays while rebuildRows replaces its children, so the scroll area
    // and rowGrid_ need no rebuilding.
    ContPic = new QWidget;
    ContPic->setObjectName(QStringLiteral("ContPic"));
    rowGrid_ = new QGridLayout(ContPic);
    rowGrid_->setColumnStretch(1, 1);
    rowGrid_->setAlignment(Qt::AlignTop);
    scroll->setWidget(ContPic);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(220);
    grid->addWidget(scroll, 1, 0, 8, 1);

    PostAutoChk = NewCheck(QStringLiteral("Ｐｏｓｔ Ｐｅｔ自動返信モード"),
                           QStringLiteral("ﾍﾟｯﾄが送信したﾒｰﾙからひみつ日記を自動生成します(ﾘﾀｰﾝﾍﾟｯﾄとして使用)"), page);
    MailerChk[0] = NewCheck(QStringLiteral("DefaultMailerとして使用"), QString(), page);
    MailerChk[1] = NewCheck(QStringLiteral("KivoMail使用時のみ同上"),
                            QStringLiteral("KivoMailが動作中のみﾃﾞﾌｫﾙﾄﾒｰﾗｰとして動作します"), page);
    VBChk = NewCheck(QStringLiteral("VBのﾒｰﾙ検索機能使用"),
                     QStringLiteral("ｳｨﾙｽﾊﾞｽﾀｰ2002のﾒｰﾙ検索機能を使用する場合に設定してください"), page);
    PopUpChk = NewCheck(QStringLiteral("ＰｏｐＵｐ通知モード"), QStringLiteral("ﾒｰﾙ受信をﾎﾟｯﾌﾟｱｯﾌﾟ画面で通知します"), page);
    GroupChk = NewCheck(QStringLiteral("ｸﾞﾙｰﾌﾟ展開"),
                        QStringLiteral("ｸﾞﾙｰﾌﾟ内のﾒﾝﾊﾞｰを展開してﾒｰﾙのﾍｯﾀﾞｰに組み込みます"), page);
    ViewOutChk = NewCheck(QStringLiteral("状況表示モード"), QStringLiteral("KivoMailの状況表示時を有効にします"), page);
    UserChk = NewCheck(QStringLiteral("ﾕｰｻﾞｰ登録自動起動"),
                       QStringLiteral("未登録のﾕｰｻﾞｰを確認した場合自動でﾕｰｻﾞｰ登録を起動します"), page);
    // Two parallel arrays: boxes[i] shows *states[i], and i is also the grid row. A new switch
    // needs an entry at the same position in both, and a higher loop limit.
    QCheckBox* boxes[] = {PostAutoChk, MailerChk[0], MailerChk[1], VBChk, PopUpChk, GroupChk, ViewOutChk, UserChk};
    MailchkDialog::Check* states[] = {&dialog_->postAuto,   &dialog_->mailerDefault, &dialog_->mailerWhileRunning,
                                      &dialog_->virusScan,  &dialog_->popUp,         &dialog_->groupExpand,
                                      &dialog_->statusView, &dialog_->autoUser};
    for (int i = 0; i < 8; ++i) {
        grid->addWidget(boxes[i], i, 1);
        // The pointer is copied into the handler because the states array ends with this function.
        // It points into *dialog_, which the form owns.
        MailchkDialog::Check* state = states[i];
        connect(boxes[i], &QCheckBox::clicked, this, [this, i, state](bool checked) {
            edited([&] {
                // Index 1 is the default-mailer box, which has its own method; the others share
                // switchClicked.
                if (i == 1) dialog_->mailerDefaultClicked(checked);
                else dialog_->switchClicked(*state, checked);
            });
        });
    }
    ServerSetCom = new QPushButton(QStringLiteral("ｻｰﾊﾞｰ設定"), page);
    ServerSetCom->setToolTip(QStringLiteral("SMTP/POP3のﾎﾟｰﾄを変更します（ｳｨﾙｽﾊﾞｽﾀｰ2001対応）"));
    PetSetCom = new QPushButton(QStringLiteral("気ままなﾍﾟｯﾄ設定"), page);
    PetSetCom->setToolTip(QStringLiteral("画面上を動き回るペットの設定"));
    grid->addWidget(ServerSetCom, 8, 1);
    grid->addWidget(PetSetCom, 9, 1);
    connect(ServerSetCom, &QPushButton::clicked, this, [this] { dialog_->openServerSet(); });
    connect(PetSetCom, &QPushButton::clicked, this, [this] { dialog_->openPetSet(); });
    return page;
}

// Deletes the old row widgets and makes one radio button and one check box for each account.
// Deleting a widget also takes it out of rowGrid_ and drops its connections, so no handler with an
// outdated row number survives. It must not run from a row's own clicked handler, which would
// delete the sender. The new rows carry a caption but no state until the next sync().
void MailchkForm::rebuildRows() {
    for (QRadioButton* option : OutOpt) delete option;
    for (QCheckBox* box : OutChk) delete box;
    OutOpt.clear();
    OutChk.clear();
    for (int i = 0; i < int(dialog_->rows.size()); ++i) {
        auto* option = new QRadioButton(ContPic);
        auto* box = new QCheckBox(dialog_->rows[std::size_t(i)].caption, ContPic);
        // The radio buttons share one parent and would by default exclude each other. Here the
        // dialog object decides what is selected, and sync() must be able to set each button on
        // its own.
        option->setAutoExclusive(false);
        rowGrid_->addWidget(option, i, 0);
        rowGrid_->addWidget(box, i, 1);
        OutOpt.push_back(option);
        OutChk.push_back(box);
        connect(box, &QCheckBox::clicked, this, [this, i](bool checked) {
            edited([&] { dialog_->accountChecked(i, checked); });
        });
        connect(option, &QRadioButton::clicked, this, [this, i] { edited([&] { dialog_->accountSelected(i); }); });
    }
}

// Builds the page for check interval, automatic sending, spam and split sending. The interval
// appears in three controls, the up-down field, the slider and the text field; a change in one
// goes to dialog_, and sync() brings the others into line.
QWidget* MailchkForm::page1() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    ChkOpt[0] = new QRadioButton(QStringLiteral("手動でメールチェックを行うモード"), page);
    ChkOpt[0]->setToolTip(QStringLiteral("KivoMailは自動でﾒｰﾙﾁｪｯｸを行いません"));
    ChkOpt[1] = new QRadioButton(QStringLiteral("自動でメールチェックを行うモード"), page);
    ChkOpt[1]->setToolTip(QStringLiteral("以下の条件でﾒｰﾙﾁｪｯｸを行います"));
    MailCheck0 = NewCheck(QStringLiteral("常時接続（テレホーダイはチェックしない）"),
                          QStringLiteral("Lan接続/ADSL･CATV等の常時接続時にﾁｪｯｸ"), page);
    auto* intervalLabel = NewLabel(QStringLiteral("メールチェック間隔"), page);
    SliderUpDown = new UpDownField(MailchkDialog::kIntervalMin, MailchkDialog::kIntervalMax, 10, true, false, page);
    Slider1 = new QSlider(Qt::Horizontal, page);
    // The same limits as in SliderUpDown, so both controls can show the same intervals.
    Slider1->setRange(MailchkDialog::kIntervalMin, MailchkDialog::kIntervalMax);
    Slider1->setToolTip(QStringLiteral("ﾒｰﾙﾁｪｯｸ間隔を設定します"));
    TimeText0 = new QLineEdit(page);
    TimeText0->setMaximumWidth(48);
    auto* minutes = NewLabel(QStringLiteral("分"), page);
    SendChkBox = NewCheck(QStringLiteral("自動送信モード（送信受付後、すぐ送信する）"),
                          QStringLiteral("自動でﾒｰﾙ送信をする場合ﾁｪｯｸする(POPbeforeSMTPが登録されているｱｶｳﾝﾄの場合は"
                                         "受信後自動で送信を開始する)"),
                          page);
    MeiWakuChkBox = NewCheck(QStringLiteral("迷惑メールの設定を有効にする"),
                             QStringLiteral("迷惑ﾒｰﾙをﾁｪｯｸする場合に設定します"), page);
    auto* spamLabel = NewLabel(QStringLiteral("ﾌｧｲﾙｻｲｽﾞ"), page);
    MeiWakuSizeText = new QLineEdit(page);
    MeiWakuSizeText->setToolTip(QStringLiteral("迷惑ﾒｰﾙとして認識するﾒｰﾙｻｲｽﾞを設定します"));
    auto* spamUnit = NewLabel(QStringLiteral("KB"), page);
    MeiWakuCom = new QPushButton(QStringLiteral("詳細設定"), page);
    MeiWakuCom->setToolTip(QStringLiteral("迷惑ﾒｰﾙ（ﾀｲﾄﾙ/ﾒﾙｱﾄﾞ）を設定します"));
    PartialChkBox = NewCheck(QStringLiteral("分割送信設定を有効にする"),
                             QStringLiteral("ﾒｰﾙを分割して送信する場合に設定します"), page);
    auto* partialLabel = NewLabel(QStringLiteral("ﾌｧｲﾙｻｲｽﾞ"), page);
    PartialSizeText = new QLineEdit(page);
    PartialSizeText->setToolTip(QStringLiteral("分割送信時の分割ｻｲｽﾞを設定します"));
    auto* partialUnit = NewLabel(QStringLiteral("KB"), page);

    grid->addWidget(ChkOpt[0], 0, 0, 1, 5);
    grid->addWidget(ChkOpt[1], 1, 0, 1, 5);
    grid->addWidget(MailCheck0, 2, 1, 1, 4);
    grid->addWidget(intervalLabel, 3, 1);
    grid->addWidget(SliderUpDown, 3, 2);
    grid->addWidget(Slider1, 3, 3);
    auto* text = new QHBoxLayout;
    text->addWidget(TimeText0);
    text->addWidget(minutes);
    grid->addLayout(text, 3, 4);
    grid->addWidget(SendChkBox, 4, 1, 1, 4);
    grid->addWidget(MeiWakuChkBox, 5, 0, 1, 5);
    grid->addWidget(spamLabel, 6, 1);
    grid->addWidget(MeiWakuSizeText, 6, 2, 1, 2);
    grid->addWidget(spamUnit, 6, 4);
    grid->addWidget(MeiWakuCom, 7, 3, 1, 2);
    grid->addWidget(PartialChkBox, 8, 0, 1, 5);
    grid->addWidget(partialLabel, 9, 1);
    grid->addWidget(PartialSizeText, 9, 2, 1, 2);
    grid->addWidget(partialUnit, 9, 4);
    grid->setRowStretch(10, 1);
    // Labels and units are listed with their fields, so that sync() greys out a whole line with
    // one EnableAll call.
    intervalRow_ = {intervalLabel, SliderUpDown, Slider1, TimeText0, minutes};
    spamRow_ = {spamLabel, MeiWakuSizeText, spamUnit, MeiWakuCom};
    partialRow_ = {partialLabel, PartialSizeText, partialUnit};

    // clicked reports user clicks, not setChecked, so the mode changes here by hand alone.
    connect(ChkOpt[0], &QRadioButton::clicked, this, [this] { edited([&] { dialog_->modeChosen(false); }); });
    connect(ChkOpt[1], &QRadioButton::clicked, this, [this] { edited([&] { dialog_->modeChosen(true); }); });
    const std::pair<QCheckBox*, MailchkDialog::Check*> boxes[] = {{MailCheck0, &dialog_->alwaysOn},
                                                                 {SendChkBox, &dialog_->autoSend},
                                                                 {MeiWakuChkBox, &dialog_->spamCheck},
                                                                 {PartialChkBox, &dialog_->partialCheck}};
    // The box is used just for connecting; the handler captures the state pointer, which stays
    // valid after this local array is gone.
    for (const auto& [box, state] : boxes) {
        connect(box, &QCheckBox::clicked, this, [this, state](bool checked) {
            edited([&] { dialog_->page1Clicked(*state, checked); });
        });
    }
    // valueChanged fires for dragging and for setValue alike; edited() drops the second kind while
    // syncing_ is set.
    connect(Slider1, &QSlider::valueChanged, this, [this](int value) { edited([&] { dialog_->sliderMoved(value); }); });
    connect(TimeText0, &QLineEdit::textChanged, this,
            [this](const QString& t) { edited([&] { dialog_->intervalTyped(t); }); });
    // A callback member and not a Qt signal, so it is assigned; a second assignment would replace
    // this one.
    SliderUpDown->moved = [this](int position) { edited([&] { dialog_->upDownMoved(position); }); };
    // Both size fields use sizeTyped, and the first argument tells which text the input belongs
    // to.
    connect(MeiWakuSizeText, &QLineEdit::textChanged, this,
            [this](const QString& t) { edited([&] { dialog_->sizeTyped(dialog_->spamSizeText, t); }); });
    connect(PartialSizeText, &QLineEdit::textChanged, this,
            [this](const QString& t) { edited([&] { dialog_->sizeTyped(dialog_->partialSizeText, t); }); });
    connect(MeiWakuCom, &QPushButton::clicked, this, [this] { dialog_->openSpamLists(); });
    return page;
}

// Builds the page of timed move and delete rules. Rows 1 to 3 each have a check box and a number
// field; row 4 is the extra time field that belongs to rule 1 and has no box of its own.
QWidget* MailchkForm::page2() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const struct {
        const char* caption;
        const char* tip;
        const char* rowLabel;
        const char* unit;
        const char* fieldTip;
    } rows[5] = {
        {},
        {"受信メール処理（0日指定は時間の設定を行う）",
         "受信ﾎﾙﾀﾞｰ内の開封済みﾒｰﾙを受信済みﾎﾙﾀﾞｰに移動するﾀｲﾐﾝｸﾞを設定します", "受信済みに移動", "日後",
         "０日を設定すると開封１０分後から順次、指定のﾎﾙﾀﾞｰに移動します"},
        {"受信・送信済みメールの圧縮／自動削除処理",
         "受信・送信済みﾎﾙﾀﾞｰ内の開封済みﾒｰﾙを圧縮/削除（ﾕｰｻﾞｰ登録で削除ﾏｰｸが設定されているﾒｰﾙ）するﾀｲﾐﾝｸﾞを設定"
         "します",
         "圧縮／削除ホルダーに移動", "日後", ""},
        {"受信・送信済みメールの削除処理", "削除ﾎﾙﾀﾞｰ内のﾒｰﾙを完全に削除します", "削除ホルダー内のメールを削除",
         "日後", ""},
        {nullptr, nullptr, "０日指定時の移動時間設定", "分後", "最終ｱｸｾｽ時間からの値を設定"},
    };
    MailerDelCheck = NewCheck(QStringLiteral("外部ﾒｰﾗｰからの削除指示で受信済みへ移動"),
                              QStringLiteral("この設定を有効にすると未読ﾒｰﾙも外部ﾒｰﾗｰからの指示に従って受信済みに強制"
                                             "移動します"),
                              page);
    PackCheck = NewCheck(QStringLiteral("圧縮/削除予定ﾒｰﾙを通常ﾎﾙﾀﾞｰに表示する"),
                         QStringLiteral("この設定を有効にするとメール表示に時間がかかります"), page);
    auto* unownedLabel = NewLabel(QStringLiteral("未処理（ﾕｰｻﾞｰ登録されていない）ﾒｰﾙ処理"), page);
    MailChkOpt[0] = new QRadioButton(QStringLiteral("圧縮ﾎﾙﾀﾞｰへ"), page);
    MailChkOpt[0]->setToolTip(QStringLiteral("未登録のﾒｰﾙを圧縮ﾎﾙﾀﾞｰに移動します"));
    MailChkOpt[1] = new QRadioButton(QStringLiteral("削除ﾎﾙﾀﾞｰへ"), page);
    MailChkOpt[1]->setToolTip(QStringLiteral("未登録ﾒｰﾙを削除ﾎﾙﾀﾞｰに移動します"));

    int line = 0;
    const auto addRow = [&](int i) {
        auto* label = NewLabel(QString::fromUtf8(rows[i].rowLabel), page);
        // Row 1 goes down to 0, since 0 days there means that the time in row 4 applies; the other
        // rows begin at 1.
        TimeUpDown[i] = new UpDownField(i == 1 ? 0 : 1, 999, i == 1 ? 0 : 1, false, true, page);
        // Looks at the first character, so fieldTip has to be a string, if only an empty one, for
        // each row passed in.
        if (rows[i].fieldTip[0]) TimeUpDown[i]->field->setToolTip(QString::fromUtf8(rows[i].fieldTip));
        auto* unit = NewLabel(QString::fromUtf8(rows[i].unit), page);
        grid->addWidget(label, line, 1);
        grid->addWidget(TimeUpDown[i], line, 2);
        grid->addWidget(unit, line, 3);
        ++line;
        dayRow_[i] = {label, TimeUpDown[i], unit};
        // Captures the row number by value: addRow's own references to line, rows and grid end
        // with this function, while the connection lives on.
        connect(TimeUpDown[i]->field, &QLineEdit::textChanged, this,
                [this, i](const QString& t) { edited([&] { dialog_->dayTyped(i, t); }); });
    };
    for (int i = 1; i <= 3; ++i) {
        MailCheck[i] = NewCheck(QString::fromUtf8(rows[i].caption), QString::fromUtf8(rows[i].tip), page);
        grid->addWidget(MailCheck[i], line++, 0, 1, 4);
        connect(MailCheck[i], &QCheckBox::clicked, this,
                [this, i](bool checked) { edited([&] { dialog_->ruleClicked(i, checked); }); });
        addRow(i);
        if (i == 1) {
            // The time field is placed directly under the rule it refines, out of numeric order.
            addRow(4);
            grid->addWidget(MailerDelCheck, line++, 1, 1, 3);
        }
        if (i == 2) {
            grid->addWidget(PackCheck, line++, 1, 1, 3);
            grid->addWidget(unownedLabel, line++, 1, 1, 3);
            auto* options = new QHBoxLayout;
            options->addWidget(MailChkOpt[0]);
            options->addWidget(MailChkOpt[1]);
            grid->addLayout(options, line++, 1, 1, 3);
        }
    }
    grid->setRowStretch(line, 1);
    grid->setColumnMinimumWidth(0, 16);
    connect(MailerDelCheck, &QCheckBox::clicked, this,
            [this](bool c) { edited([&] { dialog_->page2Clicked(dialog_->outerMailerDelete, c); }); });
    // PackCheck and MailerDelCheck share page2Clicked and differ in the state they pass.
    connect(PackCheck, &QCheckBox::clicked, this,
            [this](bool c) { edited([&] { dialog_->page2Clicked(dialog_->packedShown, c); }); });
    for (int k = 0; k < 2; ++k)
        connect(MailChkOpt[k], &QRadioButton::clicked, this, [this, k] { edited([&] { dialog_->unownedChosen(k); }); });
    unownedLabel->setObjectName(QStringLiteral("UnownedLabel"));
    return page;
}

// Builds the sound page: speech output, WAV playback and the list of WAV files with its buttons.
// The list stays empty here; rebuildWavList fills it once dialog_ has been started.
QWidget* MailchkForm::page3() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    WavChk[0] = NewCheck(QStringLiteral("Dtalkを使用する"), QStringLiteral("DTalkerを使ってﾒｯｾｰｼﾞを音声出力します"), page);
    WavChk[1] = NewCheck(QStringLiteral("WAVﾌｧｲﾙを再生する"), QStringLiteral("WAVﾌｧｲﾙを使って音声で通知します"), page);
    WavNameList = new QListWidget(page);
    WavFind = new QPushButton(QStringLiteral("参照"), page);
    WavFind->setToolTip(QStringLiteral("WAVﾌｧｲﾙを登録します"));
    WavDemo = new QPushButton(QStringLiteral("試聴"), page);
    WavDemo->setToolTip(QStringLiteral("試聴します"));
    column->addWidget(WavChk[0]);
    column->addWidget(WavChk[1]);
    column->addWidget(WavNameList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(WavFind);
    buttons->addWidget(WavDemo);
    column->addLayout(buttons);
    for (int k = 0; k < 2; ++k) {
        MailchkDialog::Check* state = k == 0 ? &dialog_->speech : &dialog_->wave;
        connect(WavChk[k], &QCheckBox::clicked, this,
                [this, state](bool c) { edited([&] { dialog_->soundClicked(*state, c); }); });
    }
    // itemChanged covers check marks, but also text and data set by the program, so the lines
    // filled by rebuildWavList and sync() depend on the guard in edited(). The row is looked up at
    // the time of the signal because the items are replaced on each rebuild.
    connect(WavNameList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = WavNameList->row(item);
        edited([&] { dialog_->wavLineChecked(row, item->checkState() == Qt::Checked); });
    });
    // Only records the row; no sync follows. The guard matters while the list is cleared, as a
    // passing row of -1 would otherwise overwrite the selection that rebuildWavList restores at
    // its end.
    connect(WavNameList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!syncing_) dialog_->wavSelected = row;
    });
    connect(WavDemo, &QPushButton::clicked, this, [this] { dialog_->listen(); });
    // Browsing can change the lines, so the list is rebuilt before the state is written back.
    connect(WavFind, &QPushButton::clicked, this, [this] {
        dialog_->browse();
        rebuildWavList();
        sync();
    });
    return page;
}

// Recreates the list items from dialog_->wavLines with syncing_ raised, since clearing and filling
// emit signals. It lowers the flag at the end without regard to its former value, so calling it
// from inside sync() would lift that guard too early.
void MailchkForm::rebuildWavList() {
    syncing_ = true;
    WavNameList->clear();
    for (const auto& line : dialog_->wavLines) {
        // Passing the list as parent appends the item and gives the list ownership, so clear()
        // deletes it.
        auto* item = new QListWidgetItem(line.text, WavNameList);
        item->setData(Qt::UserRole, line.itemData);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(line.checked ? Qt::Checked : Qt::Unchecked);
    }
    WavNameList->setCurrentRow(dialog_->wavSelected);
    syncing_ = false;
}

// Writes the complete state of dialog_ to the widgets, in one direction. syncing_ is up for the
// whole run and must be lowered on each way out; an early return added here would leave the form
// deaf to input.
void MailchkForm::sync() {
    syncing_ = true;
    MailchkDialog& d = *dialog_;
    SSTab1->setCurrentIndex(d.currentPage);
    for (int p = 0; p < 4; ++p) {
        // Confirm and cancel are available just while their page differs from what is stored, as
        // changed(p) reports.
        Exe_Com[p]->setEnabled(d.changed(p));
        END_Com[p]->setEnabled(d.changed(p));
    }
    Show(PostAutoChk, d.postAuto);
    Show(MailerChk[0], d.mailerDefault);
    Show(MailerChk[1], d.mailerWhileRunning);
    Show(VBChk, d.virusScan);
    Show(PopUpChk, d.popUp);
    Show(GroupChk, d.groupExpand);
    Show(ViewOutChk, d.statusView);
    Show(UserChk, d.autoUser);
    PetSetCom->setEnabled(d.petSetEnabled);
    // Bounded by both lengths, so a sync between a change of the rows and their rebuild does not
    // run past either end.
    for (std::size_t i = 0; i < OutChk.size() && i < d.rows.size(); ++i) {
        const auto& row = d.rows[i];
        OutChk[i]->setChecked(row.checked);
        OutChk[i]->setStyleSheet(row.blue ? QStringLiteral("color: #0000ff") : QStringLiteral("color: #000000"));
        OutOpt[i]->setChecked(row.selected);
        OutOpt[i]->setEnabled(row.optionEnabled);
    }

    ChkOpt[0]->setChecked(!d.automatic);
    ChkOpt[1]->setChecked(d.automatic);
    Show(MailCheck0, d.alwaysOn);
    Show(SendChkBox, d.autoSend);
    Show(MeiWakuChkBox, d.spamCheck);
    Show(PartialChkBox, d.partialCheck);
    // One flag for each group: the interval, spam and split-sending lines are greyed out as a
    // unit.
    EnableAll(intervalRow_, d.intervalEnabled);
    EnableAll(spamRow_, d.spamSizeEnabled);
    EnableAll(partialRow_, d.partialSizeEnabled);
    Slider1->setValue(d.sliderValue);
    SliderUpDown->setPosition(d.upDownPosition);
    // setText moves the cursor to the end, so text that already matches is left alone. Otherwise
    // each keystroke in the middle of a number would throw the cursor out of place, because typing
    // itself leads here.
    if (TimeText0->text() != d.intervalText) TimeText0->setText(d.intervalText);
    if (MeiWakuSizeText->text() != d.spamSizeText) MeiWakuSizeText->setText(d.spamSizeText);
    if (PartialSizeText->text() != d.partialSizeText) PartialSizeText->setText(d.partialSizeText);

    for (int i = 1; i <= 4; ++i) {
        // Row 4 has a number field but no check box, so the box is skipped for it while the rest
        // of the loop applies.
        if (i <= 3) Show(MailCheck[i], d.ruleCheck[i]);
        EnableAll(dayRow_[i], d.rowEnabled[i]);
        if (TimeUpDown[i]->field->text() != d.dayText[i]) TimeUpDown[i]->field->setText(d.dayText[i]);
    }
    Show(MailerDelCheck, d.outerMailerDelete);
    Show(PackCheck, d.packedShown);
    // Any choice other than 0 or 1 asks for both buttons to be off.
    MailChkOpt[0]->setChecked(d.unownedChoice == 0);
    MailChkOpt[1]->setChecked(d.unownedChoice == 1);
    MailChkOpt[0]->setEnabled(d.unownedEnabled);
    MailChkOpt[1]->setEnabled(d.unownedEnabled);

    Show(WavChk[0], d.speech);
    Show(WavChk[1], d.wave);
    WavNameList->setEnabled(d.wavListEnabled);
    WavFind->setEnabled(d.wavListEnabled);
    WavDemo->setEnabled(d.wavListEnabled);
    // Updates the marks of existing lines; texts and the number of lines are rebuildWavList's job.
    for (int i = 0; i < WavNameList->count() && i < int(d.wavLines.size()); ++i)
        WavNameList->item(i)->setCheckState(d.wavLines[std::size_t(i)].checked ? Qt::Checked : Qt::Unchecked);
    // Acts on a difference only, because start() on a running timer begins its 300 ms anew and
    // frequent syncs would keep putting off the tick.
    if (d.timerRunning != Timer1->isActive()) d.timerRunning ? Timer1->start() : Timer1->stop();
    syncing_ = false;
}

// Asks the dialog object whether the form may end. If so, the timer is stopped before done(), so
// no tick follows; if not, the form stays open and shows whatever finish() has changed.
void MailchkForm::finish() {
    if (dialog_->finish()) {
        Timer1->stop();
        done(0);
        return;
    }
    sync();
}

// Replaces QDialog's own handling for a close from the title bar: the timer stops and the window
// goes, without a call to dialog_->finish().
void MailchkForm::closeEvent(QCloseEvent* event) {
    Timer1->stop();
    event->accept();
}

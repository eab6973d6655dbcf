#include "composer/ui/mail_send_window.h"

#include "composer/ui/body_editor.h"
#include "composer/ui/window_texts.h"
#include "composer/window/compose_texts.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/table_model.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace ComposeWindowUi {

namespace {

QString T(const char16_t* text) { return QString::fromUtf16(text); }

// The editor command behind a tool bar key.
QString EditorCommand(const QByteArray& key) {
    static const QHash<QByteArray, QString> commands = {
        {"UNDO", QStringLiteral("undo")},           {"REDO", QStringLiteral("redo")},
        {"COPY", QStringLiteral("copy")},           {"CUT", QStringLiteral("cut")},
        {"PASTE", QStringLiteral("paste")},         {"BOLD", QStringLiteral("bold")},
        {"ITALIC", QStringLiteral("italic")},       {"UNDERLINE", QStringLiteral("underline")},
        {"LEFT", QStringLiteral("justifyLeft")},    {"CENTER", QStringLiteral("justifyCenter")},
        {"RIGHT", QStringLiteral("justifyRight")},  {"INDENT", QStringLiteral("indent")},
        {"OUTDENT", QStringLiteral("outdent")},
    };
    return commands.value(key);
}

// A group of the tool bar ends after these keys.
bool EndsGroup(const QByteArray& key) {
    return key == "MAILMEMO" || key == "PASTE" || key == "UNDERLINE" || key == "RIGHT";
}

}  // namespace

MailSendWindow::MailSendWindow(ComposeWindow::ComposeLinks links, QWidget* parent) : QMainWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::fromUtf16(ComposeWindow::Texts::kWindowSection));
    setWindowTitle(T(ComposeWindow::Texts::kFormCaption));
    setProperty("kivoTag", T(ComposeWindow::Texts::kWindowTag));
    editor_ = new BodyEditor(this);
    if (!links.msgYesNo)
        links.msgYesNo = [](const QString& text, int defaultButton) {
            return MsgOutModule::MsgYesNo(text, defaultButton, 1, 2, 0);
        };
    if (!links.msgOk) links.msgOk = [](const QString& text) { MsgOutModule::MsgOk(text, 3, 0, -1); };
    links.focus = [this](ComposeWindow::Field field) { focusField(field); };
    lastWindow_ = links.lastWindow;
    const int others = links.otherWindows ? links.otherWindows() : 0;
    form_ = std::make_unique<ComposeWindow::MailSendFrm>(*editor_, std::move(links));
    buildToolbar();
    buildMenus();
    buildFrame();
    form_->Load();
    resize(760, 620);
    // Where the last one was closed, each further window a step down.
    BaseModule::FormPlaceLoad(this, 1, others);
}

MailSendWindow::~MailSendWindow() {
    if (!closed_) {
        form_->Unload();
        if (unloaded) unloaded();
    }
}

void MailSendWindow::buildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    for (const Texts::ToolEntry& entry : Texts::kTools) {
        QAction* action = toolbar_->addAction(T(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.key));
        action->setToolTip(T(entry.tip));
        const QByteArray key(entry.key);
        if (key == "MAILSEND") {
            connect(action, &QAction::triggered, this, &MailSendWindow::send);
        } else if (key == "MAILMEMO") {
            connect(action, &QAction::triggered, this, &MailSendWindow::memo);
        } else {
            const QString command = EditorCommand(key);
            connect(action, &QAction::triggered, this, [this, command] { editor_->execCommand(command); });
        }
        if (entry.html) htmlOnly_ << action;
        if (EndsGroup(key)) toolbar_->addSeparator();
    }
}

void MailSendWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(T(Texts::kMenuFile));
    connect(file->addAction(T(Texts::kMenuSend)), &QAction::triggered, this, &MailSendWindow::send);
    connect(file->addAction(T(Texts::kMenuMemo)), &QAction::triggered, this, &MailSendWindow::memo);
    file->addSeparator();
    connect(file->addAction(T(Texts::kMenuEnd)), &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(T(Texts::kMenuEdit));
    const std::pair<const char16_t*, const char*> editItems[] = {
        {Texts::kMenuUndo, "undo"}, {Texts::kMenuRedo, "redo"}, {Texts::kMenuCopy, "copy"},
        {Texts::kMenuCut, "cut"},   {Texts::kMenuPaste, "paste"}};
    for (const auto& [caption, command] : editItems) {
        const QString name = QString::fromLatin1(command);
        connect(edit->addAction(T(caption)), &QAction::triggered, this, [this, name] { editor_->execCommand(name); });
    }
    menuBar()->addMenu(T(Texts::kMenuAttach));

    QMenu* settings = menuBar()->addMenu(T(Texts::kMenuSettings));
    htmlAction_ = settings->addAction(T(Texts::kMenuHtml));
    htmlAction_->setCheckable(true);
    connect(htmlAction_, &QAction::triggered, this, [this](bool on) {
        takeFields();
        form_->HtmlCheckClick(on ? 1 : 0);
        showFields();
    });
    const std::pair<const char16_t*, int ComposeWindow::ComposeSettings::*> flags[] = {
        {Texts::kMenuListMode, &ComposeWindow::ComposeSettings::ListMode},
        {Texts::kMenuAutoCheck, &ComposeWindow::ComposeSettings::AutoCheck},
        {Texts::kMenuLastAcount, &ComposeWindow::ComposeSettings::LastAcountMode},
        {Texts::kMenuForceAttach, &ComposeWindow::ComposeSettings::ForceAttachList}};
    for (const auto& [caption, member] : flags) {
        QAction* action = settings->addAction(T(caption));
        action->setCheckable(true);
        connect(settings, &QMenu::aboutToShow, action, [this, action, m = member] {
            action->setChecked(form_->Settings.*m != 0);
        });
        connect(action, &QAction::triggered, this, [this, m = member](bool on) {
            form_->Settings.*m = on ? 1 : 0;
            layoutParts();
        });
    }

    QMenu* window = menuBar()->addMenu(T(Texts::kMenuWindow));
    replyPaneAction_ = window->addAction(T(Texts::kMenuReplyPane));
    replyPaneAction_->setCheckable(true);
    connect(replyPaneAction_, &QAction::triggered, this, [this](bool on) {
        form_->ReplyPaneShown = on;
        layoutParts();
    });
    QAction* bar = window->addAction(T(Texts::kMenuToolbar));
    bar->setCheckable(true);
    bar->setChecked(true);
    connect(bar, &QAction::triggered, toolbar_, &QToolBar::setVisible);
}

void MailSendWindow::buildFrame() {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("MailBaseFrame"));
    auto* top = new QGridLayout;
    top->setContentsMargins(6, 6, 6, 0);
    top->setHorizontalSpacing(6);
    top->setVerticalSpacing(4);

    postCom_ = new QPushButton(T(Texts::kPostCom));
    memoCom_ = new QPushButton(T(Texts::kMemoCom));
    htmlCheck_ = new QCheckBox(T(Texts::kHtmlCheck));
    htmlCheck_->setObjectName(QStringLiteral("HTMLCheck"));
    image_ = new QLabel;
    image_->setFixedSize(39, 37);
    image_->setFrameShape(QFrame::Box);
    image_->setScaledContents(true);
    auto* left = new QVBoxLayout;
    left->addWidget(postCom_);
    left->addWidget(memoCom_);
    left->addWidget(htmlCheck_);
    left->addWidget(image_, 0, Qt::AlignHCenter);
    left->addStretch();
    top->addLayout(left, 0, 0, 4, 1);

    auto* toButton = new QPushButton(T(Texts::kSendSelectTo));
    auto* ccButton = new QPushButton(T(Texts::kSendSelectCc));
    // The recipient window comes with the recipient picker.
    toButton->setEnabled(false);
    ccButton->setEnabled(false);
    auto* toComplete = new QPushButton(T(Texts::kHokkan));
    auto* ccComplete = new QPushButton(T(Texts::kHokkan));
    toComplete->setEnabled(false);
    ccComplete->setEnabled(false);
    to_ = new QLineEdit;
    cc_ = new QLineEdit;
    subject_ = new QLineEdit;
    from_[0] = new QComboBox;
    from_[1] = new QComboBox;
    from_[1]->setToolTip(T(Texts::kFullSenderTip));
    for (QComboBox* box : from_) {
        box->setEditable(true);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    detail_ = new QCheckBox(T(Texts::kDetail));
    top->addWidget(toButton, 0, 1);
    top->addWidget(toComplete, 0, 2);
    top->addWidget(to_, 0, 3);
    top->addWidget(ccButton, 1, 1);
    top->addWidget(ccComplete, 1, 2);
    top->addWidget(cc_, 1, 3);
    top->addWidget(new QLabel(T(Texts::kSubjectLabel)), 2, 1, 1, 2);
    top->addWidget(subject_, 2, 3);
    top->addWidget(new QLabel(T(Texts::kSenderLabel)), 3, 1);
    top->addWidget(detail_, 3, 2);
    auto* senders = new QVBoxLayout;
    senders->setContentsMargins(0, 0, 0, 0);
    senders->addWidget(from_[0]);
    senders->addWidget(from_[1]);
    top->addLayout(senders, 3, 3);
    top->setColumnStretch(3, 1);

    replyPane_ = new QPlainTextEdit;
    replyPane_->setObjectName(QStringLiteral("MailMainTxt0"));
    attachments_ = new QTableView;
    attachmentModel_ = new TableModel(&form_->Attachments, this);
    attachments_->setModel(attachmentModel_);
    attachments_->verticalHeader()->hide();
    splitter_ = new QSplitter(Qt::Vertical);
    splitter_->addWidget(replyPane_);
    splitter_->addWidget(editor_);
    splitter_->addWidget(attachments_);
    splitter_->setChildrenCollapsible(false);

    auto* all = new QVBoxLayout(frame);
    all->setContentsMargins(0, 0, 0, 0);
    all->addLayout(top);
    all->addWidget(splitter_, 1);
    setCentralWidget(frame);

    connect(postCom_, &QPushButton::clicked, this, &MailSendWindow::send);
    connect(memoCom_, &QPushButton::clicked, this, &MailSendWindow::memo);
    connect(htmlCheck_, &QCheckBox::clicked, this, [this](bool on) {
        takeFields();
        form_->HtmlCheckClick(on ? 1 : 0);
        showFields();
    });
    connect(detail_, &QCheckBox::clicked, this, [this](bool on) {
        takeFields();
        form_->DetailChkBoxClick(on ? 1 : 0);
        showFields();
    });
    // Enter moves on: To to Cc, Cc to the subject, the subject to the sender.
    connect(to_, &QLineEdit::returnPressed, cc_, qOverload<>(&QWidget::setFocus));
    connect(cc_, &QLineEdit::returnPressed, subject_, qOverload<>(&QWidget::setFocus));
    connect(subject_, &QLineEdit::returnPressed, this,
            [this] { from_[form_->Settings.DetailMode == 1 ? 1 : 0]->setFocus(); });
}

void MailSendWindow::showFields() {
    const ComposeWindow::MailSendFrm& f = *form_;
    setWindowTitle(f.Caption.isEmpty() ? T(ComposeWindow::Texts::kFormCaption) : f.Caption);
    to_->setText(f.ToText);
    cc_->setText(f.CcText);
    subject_->setText(f.SubjectText);
    for (int i = 0; i < 2; ++i) {
        from_[i]->clear();
        from_[i]->addItems(f.FromItems[i]);
        from_[i]->setCurrentText(f.FromText[i]);
    }
    detail_->setChecked(f.Settings.DetailMode == 1);
    from_[0]->setVisible(f.Settings.DetailMode != 1);
    from_[1]->setVisible(f.Settings.DetailMode == 1);
    htmlCheck_->setChecked(f.HtmlCheck == 1);
    htmlAction_->setChecked(f.HtmlSend == 1);
    for (QAction* action : htmlOnly_) action->setEnabled(f.HtmlSend == 1);
    if (replyPane_->toPlainText() != QString(f.ReplyPaneText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
        replyPane_->setPlainText(QString(f.ReplyPaneText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    layoutParts();
}

void MailSendWindow::takeFields() {
    ComposeWindow::MailSendFrm& f = *form_;
    f.ToText = to_->text();
    f.CcText = cc_->text();
    f.SubjectText = subject_->text();
    for (int i = 0; i < 2; ++i) f.FromText[i] = from_[i]->currentText();
}

void MailSendWindow::layoutParts() {
    const ComposeWindow::MailSendFrm& f = *form_;
    replyPaneAction_->setChecked(f.ReplyPaneShown);
    replyPane_->setVisible(f.ReplyPaneShown);
    attachments_->setVisible(f.Attachments.rowCount() > 0 || f.Settings.ForceAttachList == 1);
    // The reply pane takes a third of the room at first.
    if (f.ReplyPaneShown && splitter_->property("kivoPlaced").isNull()) {
        const int h = qMax(splitter_->height(), 300);
        splitter_->setSizes({h / 3, h - h / 3, attachments_->isVisible() ? h / 5 : 0});
        splitter_->setProperty("kivoPlaced", true);
    }
}

void MailSendWindow::focusField(ComposeWindow::Field field) {
    switch (field) {
    case ComposeWindow::Field::Editor: editor_->setFocus(); break;
    case ComposeWindow::Field::To: to_->setFocus(); break;
    case ComposeWindow::Field::Cc: cc_->setFocus(); break;
    case ComposeWindow::Field::Subject: subject_->setFocus(); break;
    case ComposeWindow::Field::Sender: from_[form_->Settings.DetailMode == 1 ? 1 : 0]->setFocus(); break;
    }
}

void MailSendWindow::startCom(const QString& sendLine) {
    show();
    // The set-up may ask (reply to everyone?); the main program's end can
    // come while it asks, and the window goes only once the set-up is done.
    starting_ = true;
    form_->StartCom(sendLine);
    starting_ = false;
    showFields();
    if (quitAfterStart_) {
        closeForQuit();
        return;
    }
    raise();
    activateWindow();
    editor_->setFocus();
}

void MailSendWindow::send() {
    takeFields();
    if (form_->PostCom()) close();
}

void MailSendWindow::memo() {
    takeFields();
    if (form_->MemoCom()) close();
}

void MailSendWindow::closeForQuit() {
    // A question still open (reply to everyone?) is answered by the end.
    MsgOutModule::CloseMsgForms();
    if (starting_) {
        quitAfterStart_ = true;
        return;
    }
    takeFields();
    form_->SaveForQuit();
    quitting_ = true;
    close();
}

void MailSendWindow::closeAsking() { close(); }

void MailSendWindow::closeEvent(QCloseEvent* event) {
    takeFields();
    if (!quitting_ && form_->QueryUnload(0)) {
        event->ignore();
        return;
    }
    event->accept();
    if (!closed_) {
        closed_ = true;
        if (!lastWindow_ || lastWindow_()) BaseModule::FormPlaceSave(this);
        form_->Unload();
        if (unloaded) unloaded();
    }
}

}  // namespace ComposeWindowUi

// The compose window's fields and panes: their layout, the texts of the
// rules shown in them, each edit put into the rules as it is made, the focus
// and the attachment list.
#include "composer/ui/mail_send_window.h"

#include "composer/ui/attachment_list.h"
#include "composer/ui/growing_text_box.h"
#include "composer/ui/window_texts.h"
#include "composer/window/compose_texts.h"
#include "foundation/tables/image_list.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/ui/icon_module.h"
#include "foundation/ui/table_model.h"
#include "maillib/ui/mail_view_widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTextCursor>
#include <QVBoxLayout>

namespace ComposeWindowUi {

namespace {

using namespace ComposeWindow;

}  // namespace

// Needs body_ and form_ in place, since the splitter takes the editor and the attachment model
// reads the form's rows. buildHeader and buildPanes create the widgets that the tab order and
// bindFields then use, so both run first.
void MailSendWindow::buildFrame() {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("MailBaseFrame"));
    auto* top = new QGridLayout;
    top->setContentsMargins(6, 6, 6, 0);
    top->setHorizontalSpacing(6);
    top->setVerticalSpacing(4);
    buildHeader(top);
    buildPanes();
    auto* all = new QVBoxLayout(frame);
    all->setContentsMargins(0, 0, 0, 0);
    all->addLayout(top);
    all->addWidget(splitter_, 1);
    setCentralWidget(frame);
    // The keyboard goes through the fields as they are read: To, Cc, the
    // subject, the sender, the reply pane and the body, then the buttons;
    // Tab in the reply pane moves on (it takes no TAB).
    replyPane_->setTabChangesFocus(true);
    const QList<QWidget*> order = {postCom_,    memoCom_,   htmlCheck_, to_,           cc_,
                                   subject_,    from_[0],   from_[1],   detail_,       replyPane_,
                                   body_,       picker_[0], complete_[0], picker_[1], complete_[1],
                                   attachments_};
    // Each call links one pair, so the chain holds only when the pairs are made from front to
    // back. Qt wants both widgets in the same window, which is why this follows setCentralWidget.
    // The hidden one of the two sender boxes is passed over by Tab.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    bindFields();
}

// Fills a grid of four rows: To, Cc, subject and sender. Column 0 holds the send and memo buttons
// over the full height, columns 1 and 2 the buttons or labels, column 3 the field. The widgets
// have no parent here; they get one when buildFrame puts the grid into the frame's layout.
void MailSendWindow::buildHeader(QGridLayout* top) {
    postCom_ = new QPushButton(T(Texts::kPostCom));
    memoCom_ = new QPushButton(T(Texts::kMemoCom));
    htmlCheck_ = new QCheckBox(T(Texts::kHtmlCheck));
    htmlCheck_->setObjectName(QStringLiteral("HTMLCheck"));
    image_ = new QLabel;
    image_->setObjectName(QStringLiteral("Image1"));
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

    picker_[0] = new QPushButton(T(Texts::kSendSelectTo));
    picker_[1] = new QPushButton(T(Texts::kSendSelectCc));
    for (int i = 0; i < 2; ++i) {
        complete_[i] = new QPushButton(T(Texts::kHokkan));
        picker_[i]->setObjectName(QStringLiteral("SendSelect%1").arg(i));
        complete_[i]->setObjectName(QStringLiteral("AddHokkanCom%1").arg(i));
        complete_[i]->setToolTip(T(Texts::kHokkanTip[i]));
        connect(picker_[i], &QPushButton::clicked, this, [this, button = picker_[i], i] {
            // The button is red while the picker is open.
            button->setStyleSheet(QStringLiteral("QPushButton { background-color: #ff0000; }"));
            // A true answer means the rules' texts are to be shown again; on false the fields stay
            // as they are. The call goes through pickerOpen so that a program end arriving
            // meanwhile is put off until SendSelect has returned.
            pickerOpen([this, i] {
                if (form_->SendSelect(i)) showFields();
            });
            // pickerOpen may have finished with closeForQuit, which closes the window and unloads
            // the form, so the button and the layout are then left alone.
            if (closed_) return;
            button->setStyleSheet(QString());
            layoutParts();
        });
        connect(complete_[i], &QPushButton::clicked, this, [this, i] {
            pickerOpen([this, i] {
                if (form_->AddHokkanCom(i)) showFields();
            });
        });
    }
    to_ = new GrowingTextBox;
    to_->setObjectName(QStringLiteral("SendText0"));
    cc_ = new GrowingTextBox;
    cc_->setObjectName(QStringLiteral("SendText1"));
    subject_ = new GrowingTextBox;
    subject_->setObjectName(QStringLiteral("MailMainTxt1"));
    from_[0] = new QComboBox;
    from_[1] = new QComboBox;
    from_[1]->setToolTip(T(Texts::kFullSenderTip));
    from_[0]->setObjectName(QStringLiteral("FromCombo0"));
    from_[1]->setObjectName(QStringLiteral("FromCombo1"));
    for (QComboBox* box : from_) {
        box->setEditable(true);
        // Enter takes the typed sender as it is, without adding it to the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        // The width does not follow the longest entry, so a long sender cannot force the window
        // wider; the stretch of column 3 gives the box its room.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    detail_ = new QCheckBox(T(Texts::kDetail));
    detail_->setObjectName(QStringLiteral("DetailChkBox"));
    top->addWidget(picker_[0], 0, 1);
    top->addWidget(complete_[0], 0, 2);
    top->addWidget(to_, 0, 3);
    top->addWidget(picker_[1], 1, 1);
    top->addWidget(complete_[1], 1, 2);
    top->addWidget(cc_, 1, 3);
    top->addWidget(new QLabel(T(Texts::kSubjectLabel)), 2, 1, 1, 2);
    top->addWidget(subject_, 2, 3);
    top->addWidget(new QLabel(T(Texts::kSenderLabel)), 3, 1);
    top->addWidget(detail_, 3, 2);
    // Both sender boxes share one grid cell. showFields hides one of them, and a hidden box takes
    // no space in the layout.
    auto* senders = new QVBoxLayout;
    senders->setContentsMargins(0, 0, 0, 0);
    senders->addWidget(from_[0]);
    senders->addWidget(from_[1]);
    top->addLayout(senders, 3, 3);
    top->setColumnStretch(3, 1);
}

void MailSendWindow::buildPanes() {
    replyPane_ = new QPlainTextEdit;
    replyPane_->setObjectName(QStringLiteral("MailMainTxt0"));
    attachments_ = new AttachmentList;
    // The model works on the form's own table through a pointer, not on a list kept by the window,
    // so the form must be made before the panes.
    attachmentModel_ = new TableModel(&form_->attachments().rows(), this);
    attachments_->setModel(attachmentModel_);
    // The family sees each file as its name and size; the other columns are
    // what the writer needs.
    connect(attachmentModel_, &QAbstractItemModel::modelReset, attachments_, &AttachmentList::showTitlesOnly);
    connect(attachmentModel_, &QAbstractItemModel::rowsInserted, attachments_, &AttachmentList::showTitlesOnly);
    // Called once by hand because the model was filled and set before the two connections above
    // existed.
    attachments_->showTitlesOnly();
    // The selection goes into the rules as it changes (a reset clears it).
    const auto selectionTaken = [this] { form_->attachments().select(attachments_->selectedRows()); };
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(attachments_->selectionModel(), &QItemSelectionModel::selectionChanged, this, selectionTaken);
    // A selection model clears itself on a reset without sending selectionChanged, so the reset is
    // connected too. The view's own reset handling was connected in setModel and runs first, so
    // the rules are given the selection as it is after clearing.
    connect(attachmentModel_, &QAbstractItemModel::modelReset, this, selectionTaken);
    connect(attachments_, &AttachmentList::filesDropped, this, &MailSendWindow::dropAttachments);
    connect(attachments_, &AttachmentList::deletePressed, this, &MailSendWindow::removeAttachments);
    connect(attachments_, &AttachmentList::rowOpened, this, [this](int row) { form_->TmpFileOpen(row); });
    connect(attachments_, &AttachmentList::menuWanted, this, [this](const QPoint& at) { attachMenu_->popup(at); });
    // Files dropped onto the text boxes join the list as well.
    for (QWidget* box : {replyPane_->viewport(), subject_->viewport()})
        new FileDropCatcher(box, [this](const QList<QUrl>& urls) { dropAttachments(urls); });
    splitter_ = new QSplitter(Qt::Vertical);
    // The order of adding fixes the index of each pane: 0 the reply pane, 1 the body, 2 the source
    // box, 3 the attachment list. layoutParts addresses the body and the list by these numbers. A
    // hidden pane keeps its index.
    splitter_->addWidget(replyPane_);
    splitter_->addWidget(body_);
    sourceBox_ = new QPlainTextEdit;
    sourceBox_->setObjectName(QStringLiteral("MailMainTxt2"));
    sourceBox_->hide();
    splitter_->addWidget(sourceBox_);
    splitter_->addWidget(attachments_);
    splitter_->setChildrenCollapsible(false);
}

void MailSendWindow::bindFields() {
    // Each edit goes into the rules as it is made, so no command can find
    // them behind what the family typed; showing the rules' texts is no edit.
    const auto live = [this](GrowingTextBox* box, const std::function<void(const QString&)>& take) {
        // box and take are captured by value, as both are gone from the stack when the signal
        // comes. showing_ is true while showFields writes, which keeps its texts from coming back
        // as edits.
        connect(box, &GrowingTextBox::textChanged, this, [this, box, take] {
            if (!showing_) take(box->text());
        });
    };
    live(to_, [this](const QString& text) { form_->recipients().setTo(text); });
    live(cc_, [this](const QString& text) { form_->recipients().setCc(text); });
    live(subject_, [this](const QString& text) { form_->setSubject(text); });
    for (int i = 0; i < 2; ++i)
        connect(from_[i], &QComboBox::editTextChanged, this, [this, i](const QString& text) {
            if (!showing_) form_->senders().setText(i, text);
        });
    connect(sourceBox_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) form_->source().setText(sourceBox_->toPlainText());
    });
    connect(sourceBox_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // The rules want a start and a length, whichever way the text was marked: characters 5 up
        // to 9 give start 5 and length 4, and a bare cursor gives length 0.
        const QTextCursor cursor = sourceBox_->textCursor();
        form_->source().setSelection(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    });
    // The filter marks the body as edited on a key press here and turns a plain Tab into eight
    // blanks.
    sourceBox_->installEventFilter(this);
    connect(replyPane_, &QPlainTextEdit::textChanged, this, [this] {
        // The box separates lines with LF while the rules hold CR LF, so "a\nb" is handed over as
        // "a\r\nb". showFields converts the other way.
        if (!showing_) form_->ReplyPaneEdit(replyPane_->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
    });

    connect(postCom_, &QPushButton::clicked, this, &MailSendWindow::send);
    connect(memoCom_, &QPushButton::clicked, this, &MailSendWindow::memo);
    // clicked is used because setChecked does not send it, so showFields can set the box without
    // starting this again. The rules may settle on another state than the one clicked; showFields
    // then puts the box right.
    connect(htmlCheck_, &QCheckBox::clicked, this, [this](bool on) {
        form_->HtmlCheckClick(on ? 1 : 0);
        showFields();
    });
    connect(detail_, &QCheckBox::clicked, this, [this](bool on) {
        form_->DetailChkBoxClick(on ? 1 : 0);
        showFields();
    });
    // Enter moves on: To to Cc, Cc to the subject, the subject to the sender.
    connect(to_, &GrowingTextBox::returnPressed, cc_, qOverload<>(&QWidget::setFocus));
    connect(cc_, &GrowingTextBox::returnPressed, subject_, qOverload<>(&QWidget::setFocus));
    connect(subject_, &GrowingTextBox::returnPressed, this,
            [this] { from_[form_->senders().shownBox()]->setFocus(); });
    // Enter in the sender box goes on to the body (eventFilter takes the key).
    for (QComboBox* box : from_) box->installEventFilter(this);
}

// Brings the controls into line with the rules after a command has changed them. Texts are written
// only where they differ, so a field that is already right keeps its cursor.
void MailSendWindow::showFields() {
    const ComposeWindow::MailSendFrm& f = *form_;
    // Restores the former value on leaving, so the edit handlers work again whichever way the
    // function ends.
    const QScopedValueRollback<bool> showing(showing_, true);
    setWindowTitle(f.caption().isEmpty() ? T(ComposeWindow::Texts::kFormCaption) : f.caption());
    const QString* texts[] = {&f.recipients().to(), &f.recipients().cc(), &f.subject()};
    GrowingTextBox* boxes[] = {to_, cc_, subject_};
    for (int i = 0; i < 3; ++i)
        if (boxes[i]->text() != *texts[i]) boxes[i]->setText(*texts[i]);
    const ComposeWindow::SenderBoxes& senders = f.senders();
    for (int i = 0; i < 2; ++i) {
        // The list is rebuilt only when its entries differ. clear() empties the typed text and
        // addItems may pick the first entry; showing_ keeps both from reaching the rules as a new
        // sender.
        QStringList items;
        for (int item = 0; item < from_[i]->count(); ++item) items << from_[i]->itemText(item);
        if (items != senders.items(i)) {
            from_[i]->clear();
            from_[i]->addItems(senders.items(i));
        }
        // Comes after the list is filled, since filling it can replace the text on show.
        if (from_[i]->currentText() != senders.text(i)) from_[i]->setCurrentText(senders.text(i));
    }
    detail_->setChecked(f.settings().DetailMode == 1);
    from_[0]->setVisible(f.settings().DetailMode != 1);
    from_[1]->setVisible(f.settings().DetailMode == 1);
    htmlCheck_->setChecked(f.htmlCheck() == 1);
    htmlAction_->setChecked(f.htmlSend() == 1);
    // The request's picture from the mail picture list, where it is loaded.
    const ImageList* pictures = SharedMailImageList(true);
    image_->setPixmap(pictures ? pictures->picture(f.imageIndex()).value<QPixmap>() : QPixmap());
    applyEditMode();
    // Copied first because replace changes the string in place. Without the conversion a text of
    // several lines would never equal the box's, and the pane would be set anew on each call.
    const QString pane = QString(f.replyPane().text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (replyPane_->toPlainText() != pane) replyPane_->setPlainText(pane);
    layoutParts();
}

void MailSendWindow::addAttachments() {
    const int before = form_->attachments().count();
    if (form_->AppendTmpFile(form_->settings().AttachFolder) == 0) return;
    attachmentsAdded(before);
}

void MailSendWindow::dropAttachments(const QList<QUrl>& urls) {
    const int before = form_->attachments().count();
    if (form_->FilesDropped(urls) == 0) return;
    attachmentsAdded(before);
}

void MailSendWindow::attachmentsAdded(int before) {
    Table& rows = form_->attachments().rows();
    // Table rows count from 1. With 2 files before and 4 now, rows 3 and 4 get their icons and the
    // earlier ones are not looked up again.
    for (int row = before + 1; row <= rows.rowCount(); ++row)
        IconModule::FileIconSet(rows, row, rows.cell(row, MailPartRow::kFileName));
    layoutParts();
}

void MailSendWindow::removeAttachments() {
    // No rows are passed: the rules already hold the selection that buildPanes sends them.
    form_->TmpFileDel();
    layoutParts();
}

void MailSendWindow::openAttachments() {
    form_->TmpFilesOpenMarked();
}

void MailSendWindow::layoutParts() {
    const ComposeWindow::MailSendFrm& f = *form_;
    replyPaneAction_->setChecked(f.replyPane().shown());
    replyPane_->setVisible(f.replyPane().shown());
    const bool listShown = f.AttachListShown();
    // Read before setVisible changes the answer. isVisibleTo ignores whether the window itself is
    // on screen, so a list set visible before the first show does not count as newly appearing.
    const bool listAppears = listShown && !attachments_->isVisibleTo(this);
    attachments_->setVisible(listShown);
    // The list comes in with room for a few rows, taken from the editor.
    if (listAppears) {
        QList<int> sizes = splitter_->sizes();
        const int want = attachments_->verticalHeader()->defaultSectionSize() * 4;
        if (sizes.size() == 4 && sizes[3] < want) {
            // With rows 24 high the list wants 96: a body of 400 and a list of 0 become 304 and
            // 96. A body of 120 stops at 60, and the splitter fits the sizes to its real height.
            sizes[1] = qMax(sizes[1] - (want - sizes[3]), 60);
            sizes[3] = want;
            splitter_->setSizes(sizes);
        }
    }
    // The reply pane takes a third of the room at first.
    if (f.replyPane().shown() && splitter_->property("kivoPlaced").isNull()) {
        // The height may still be tiny before the first layout, so at least 300 is shared out.
        const int h = qMax(splitter_->height(), 300);
        splitter_->setSizes({h / 3, h - h / 3, attachments_->isVisible() ? h / 5 : 0});
        // Marks the first placing as done, so later calls leave the reply pane at the size the
        // user has dragged it to.
        splitter_->setProperty("kivoPlaced", true);
    }
}

// Gives null for the body editor and for unknown kinds; the constructor's textField link passes
// that null on, so callers must expect it.
QWidget* MailSendWindow::fieldOfKind(int kind) const {
    using namespace ComposeWindow::FocusKinds;
    switch (kind) {
    case kReplyPane: return replyPane_;
    case kSubject: return subject_;
    case kSource: return sourceBox_;
    case kTo: return to_;
    case kCc: return cc_;
    case kSender: return from_[form_->senders().shownBox()];
    default: return nullptr;
    }
}

void MailSendWindow::noteFocus(QWidget*, QWidget* now) {
    // The signal covers the whole application. Focus going to nothing or to another window, such
    // as a dialog, leaves the last kind standing.
    if (!now || now->window() != this) return;
    using namespace ComposeWindow::FocusKinds;
    for (const int kind : {kReplyPane, kSubject, kSource, kTo, kCc, kSender}) {
        QWidget* field = fieldOfKind(kind);
        // The focus often sits on an inner widget, such as the line edit of a sender box, so the
        // field's descendants count as the field.
        if (field && (now == field || field->isAncestorOf(now))) {
            form_->fieldClipboard().setFocusKind(kind);
            if (quotePaste_) quotePaste_->setEnabled(form_->QuotePasteEnabled());
            return;
        }
    }
    // Focus on a button or the attachment list matches nothing here and keeps the earlier kind, so
    // a command still refers to the field used before.
    if (now == body_ || body_->isAncestorOf(now)) form_->fieldClipboard().setFocusKind(kEditor);
    if (quotePaste_) quotePaste_->setEnabled(form_->QuotePasteEnabled());
}

void MailSendWindow::editComExec(int command) {
    // The command names no field: noteFocus has left the kind in the rules, and the textField link
    // turns a kind into its widget.
    form_->EditComExec(command);
}

}  // namespace ComposeWindowUi

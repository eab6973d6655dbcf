#include "composer/ui/mail_send_window.h"

#include "composer/ui/attachment_list.h"
#include "composer/ui/body_editor.h"
#include "composer/ui/growing_text_box.h"
#include "composer/ui/html_dialogs.h"
#include "composer/ui/plain_body_editor.h"
#include "composer/ui/text_field.h"
#include "composer/ui/window_texts.h"
#include "composer/window/compose_texts.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/windows_in_front.h"
#include "maillib/ui/mail_view_widgets.h"
#include "maillib/ui/mail_web_page.h"
#include "platform/event_wait.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QPointer>
#include <QToolBar>
#include <QUrl>

namespace ComposeWindowUi {

namespace {

// How long a send waits for the editor's page to report what it holds; a
// page that does not answer leaves the mail with what it last reported.
constexpr int kEditorAnswerMs = 10000;
// At the main program's end the wait is shorter: the program lets go of its
// slot after ten seconds whatever its windows still do.
constexpr int kEditorAnswerAtQuitMs = 4000;

}  // namespace

MailSendWindow::MailSendWindow(ComposeWindow::ComposeLinks links, QWidget* parent) : QMainWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::fromUtf16(ComposeWindow::Texts::kWindowSection));
    setWindowTitle(T(ComposeWindow::Texts::kFormCaption));
    setProperty("kivoTag", T(ComposeWindow::Texts::kWindowTag));
    // The body editor: the browser's where its engine runs, else plain text.
    links.htmlAvailable = links.htmlAvailable && MailWebPage::EngineCanStart();
    if (links.htmlAvailable) {
        editor_ = new BodyEditor(this);
        body_ = editor_;
        port_ = editor_;
    } else {
        auto* plain = new PlainBodyEditor(this);
        connect(plain, &PlainBodyEditor::contextMenuWanted, this, &MailSendWindow::showContextMenu);
        body_ = plain;
        port_ = plain;
    }
    htmlAvailable_ = links.htmlAvailable;
    if (!links.msgYesNo)
        links.msgYesNo = [](const QString& text, int defaultButton) {
            return MsgOutModule::MsgYesNo(text, defaultButton, 1, 2, 0);
        };
    if (!links.msgOk) links.msgOk = [](const QString& text) { MsgOutModule::MsgOk(text, 3, 0, -1); };
    links.focus = [this](ComposeWindow::Field field) { focusField(field); };
    // The picture and link browse buttons start in the template folder.
    HtmlDialogs::BrowseFolder browseFolder;
    if (links.templateFolder) browseFolder.get = [get = links.templateFolder] { return get(0); };
    if (links.setTemplateFolder)
        browseFolder.set = [set = links.setTemplateFolder](const QString& folder) { set(0, folder); };
    if (!links.imageDialog)
        links.imageDialog = [this, browseFolder](const QString& base) {
            return HtmlDialogs::ImageDialog(this, base, browseFolder);
        };
    if (!links.urlDialog)
        links.urlDialog = [this, browseFolder](const QString& base) {
            return HtmlDialogs::UrlDialog(this, base, browseFolder);
        };
    if (!links.tableDialog) links.tableDialog = [this] { return HtmlDialogs::TableDialog(this); };
    if (!links.colorDialog) links.colorDialog = [this](int color) { return HtmlDialogs::ColorPick(this, color); };
    if (!links.fontDialog)
        links.fontDialog = [this](const ComposeWindow::FontChoice& font) { return HtmlDialogs::FontPick(this, font); };
    if (!links.findForm)
        links.findForm = [this](int mode) {
            findWindow()->open(sourceBox_, mode);
        };
    if (!links.htmlFileDialog)
        links.htmlFileDialog = [this](bool save, const QString& folder) {
            return HtmlDialogs::HtmlFileDialog(this, save, folder);
        };
    // Opening an attachment: the desktop's program, never a program from a mail.
    MailEasyOutModule::InstallAttachmentWindows();
    if (!links.attachDialog)
        links.attachDialog = [this](const QString& folder) { return AttachFileDialog(this, folder); };
    // The desktop's editor for the file's type, never a command line.
    if (!links.editTextFile)
        links.editTextFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    if (!links.repSetDialog)
        links.repSetDialog = [this](int kind, const QString& separator) {
            return HtmlDialogs::RepSetDialog(this, kind, separator);
        };
    // The clipboard commands act on the box that has the focus.
    links.textField = [this](int kind) -> ComposeWindow::TextFieldPort* {
        QWidget* box = fieldOfKind(kind);
        if (!box) return nullptr;
        textField_ = std::make_unique<WidgetTextField>(box);
        return textField_.get();
    };
    if (!links.clipboardText) links.clipboardText = [] { return QGuiApplication::clipboard()->text(); };
    if (!links.setClipboardText)
        links.setClipboardText = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
    faceRequest_ = links.faceRequest;
    shellClosing_ = links.shellClosing;
    lastWindow_ = links.lastWindow;
    const int others = links.otherWindows ? links.otherWindows() : 0;
    form_ = std::make_unique<ComposeWindow::MailSendFrm>(*port_, std::move(links));
    buildToolbar();
    buildMenus();
    buildFrame();
    form_->Load();
    if (editor_) {
        connect(editor_, &BodyEditor::mirrorChanged, this, &MailSendWindow::refreshTools);
        connect(editor_, &BodyEditor::contextMenuWanted, this, &MailSendWindow::showContextMenu);
        connect(editor_, &BodyEditor::documentComplete, this, [this] {
            form_->DocumentComplete();
            refreshTools();
        });
    } else {
        plainOnly();
    }
    connect(qApp, &QApplication::focusChanged, this, &MailSendWindow::noteFocus);
    openWindows() << this;
    // Wide enough for the whole tool bar, none of it behind its "»", as far
    // as the screen allows.
    const int wanted = qMax(760, toolbar_->sizeHint().width() + 8);
    resize(qMin(wanted, BaseModule::WorkArea(this).width()), 620);
    // Where the last one was closed, each further window a step down.
    BaseModule::FormPlaceLoadBeside(this, 1, others);
}

MailSendWindow::~MailSendWindow() {
    // The rules go before the editor: nothing the editor still reports may
    // reach them.
    disconnect(body_, nullptr, this, nullptr);
    if (!closed_) {
        form_->Unload();
        if (unloaded) unloaded();
    }
}

void MailSendWindow::focusField(ComposeWindow::Field field) {
    switch (field) {
    case ComposeWindow::Field::Editor: body_->setFocus(); break;
    case ComposeWindow::Field::To: to_->setFocus(); break;
    case ComposeWindow::Field::Cc: cc_->setFocus(); break;
    case ComposeWindow::Field::Subject: subject_->setFocus(); break;
    case ComposeWindow::Field::Sender: from_[form_->senders().shownBox()]->setFocus(); break;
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
    WindowsInFront::Bring(this);
    body_->setFocus();
}

bool MailSendWindow::takeEditorState(int waitMs) {
    if (!editor_) return true;
    // Keys typed just before a send or memo may not have been reported
    // yet (a busy machine): the mail takes them too.
    const QPointer<MailSendWindow> alive(this);
    editor_->askState();
    EventWait::until([&] { return !alive || !editor_->busy(); }, waitMs);
    return alive;
}

void MailSendWindow::send() {
    if (form_->source().shown()) return;
    if (!takeEditorState(kEditorAnswerMs)) return;
    if (form_->PostCom()) {
        close();
        return;
    }
    // The reply pane went into the body: the mail goes once the editor's
    // mirror holds it.
    if (!form_->takeSendOnceSettled()) return;
    if (!editor_ || !editor_->busy()) {
        send();
        return;
    }
    auto settled = std::make_shared<QMetaObject::Connection>();
    *settled = connect(editor_, &BodyEditor::mirrorChanged, this, [this, settled] {
        if (editor_->busy()) return;
        disconnect(*settled);
        send();
    });
}

void MailSendWindow::memo() {
    if (form_->source().shown()) return;
    if (!takeEditorState(kEditorAnswerMs)) return;
    if (form_->MemoCom()) close();
}

void MailSendWindow::closeForQuit() {
    // A question still open (reply to everyone?) is answered by the end.
    MsgOutModule::CloseMsgForms();
    if (starting_ || pickerOpen_) {
        // The picker or the candidate window this window opened is cancelled;
        // the window goes once that call has returned.
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (pickerOpen_ && modal) modal->reject();
        quitAfterStart_ = true;
        return;
    }
    // Keys typed just before the end belong to the memo as well.
    if (quitting_) return;
    quitting_ = true;
    if (!takeEditorState(kEditorAnswerAtQuitMs)) return;
    form_->SaveForQuit();
    close();
}

void MailSendWindow::pickerOpen(const std::function<void()>& call) {
    // The picker runs its own event loop: the main program's end may come
    // while it is open, and this window must outlive the call.
    pickerOpen_ = true;
    call();
    pickerOpen_ = false;
    if (quitAfterStart_) closeForQuit();
}

void MailSendWindow::closeAsking() { close(); }

void MailSendWindow::closeEvent(QCloseEvent* event) {
    if (!quitting_ && form_->QueryUnload(ComposeWindow::UnloadReason::CloseBox)) {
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

// The compose window over its rules: a new mail typed into the window goes
// to the writer with the window's fields and the editor's text, and the
// window closes; a failed write keeps it open.
#include "companion/composer_builds.h"
#include "companion/child_tiling.h"
#include "composer/ui/attachment_list.h"
#include "composer/ui/body_editor.h"
#include "composer/ui/growing_text_box.h"
#include "composer/ui/mail_send_window.h"
#include "companion/companion_link.h"
#include "composer/shell/composer_shell.h"
#include "composer/ui/compose_windows.h"
#include "composer/ui/send_list_window.h"
#include "foundation/channel/channel_words.h"
#include "foundation/tables/image_list.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/table_registry.h"
#include "tests/maillib/companions/main_side.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/ui/form_place.h"
#include "tests/composer/picker/picker_station.h"
#include "tests/support/modal_driver.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "maillib/msg_string.h"
#include "composer/window/compose_texts.h"
#include "platform/event_wait.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/web_engine_test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QComboBox>
#include <QFontDatabase>
#include <QSet>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QDropEvent>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextCursor>
#include <QPointer>
#include <QToolBar>

namespace {

using ComposeWindowUi::MailSendWindow;

// A plain-mail window whose closing asks nothing and whose notices go nowhere.
ComposeWindow::ComposeLinks QuietLinks() {
    ComposeWindow::ComposeLinks links;
    links.htmlComposeMode = [] { return 0; };
    links.quitOrdered = [] { return true; };
    links.msgOk = [](const QString&) {};
    return links;
}

class MailSendWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kivotest::WebEngineTestEnvironment(); }
};

TEST_F(MailSendWindowTest, SendTakesTheFieldsAndTheEditorsTextAndAFailedWriteKeepsTheWindow) {
    for (const bool writeOk : {false, true}) {
        kivotest::TempProgramFolder folder;
        std::vector<CompanionRecord> written, notified;
        QStringList notices;
        ComposeWindow::ComposeLinks links;
        links.msgYesNo = [](const QString&, int) { return 6; };
        links.msgOk = [&](const QString& text) { notices << text; };
        links.htmlComposeMode = [] { return 0; };
        links.writeMail = [&](CompanionRecord& r, const Table&, const ComposeWindow::HtmlMail& html, QString* error) {
            written.push_back(r);
            EXPECT_TRUE(html.document.isEmpty()) << "a plain mail has no HTML document";
            if (!writeOk) *error = QStringLiteral("書き込めません");
            r.BodyText = QStringLiteral("/box/mail");
            return writeOk;
        };
        links.notifyMailWritten = [&](const CompanionRecord& r) {
            notified.push_back(r);
            return QString();
        };
        QPointer<MailSendWindow> window = new MailSendWindow(links);
        bool unloaded = false;
        window->unloaded = [&] { unloaded = true; };
        CompanionRecord request;
        request.ToText = QStringLiteral("mother@example.org");
        request.OptionText = QStringLiteral("週末の予定");
        request.SenderAddress = QStringLiteral("taro@example.jp");
        window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), request));
        ComposeWindowUi::BodyEditor* editor = window->editor();
        ASSERT_TRUE(EventWait::until([&] { return !editor->busy(); }, 60000));
        editor->pasteText(QStringLiteral("土曜日は晴れ。"));
        ASSERT_TRUE(EventWait::until([&] { return !editor->busy(); }, 60000));
        window->findChild<ComposeWindowUi::GrowingTextBox*>(QStringLiteral("SendText1"))->setText(QStringLiteral("hanako@example.jp"));
        const QString plain = editor->plainText();
        EXPECT_TRUE(plain.contains(QStringLiteral("土曜日は晴れ。"))) << plain.toStdString();

        window->toolbar()->findChild<QAction*>(QStringLiteral("MAILSEND"))->trigger();
        EventWait::pumpFor(100);
        ASSERT_EQ(written.size(), 1u) << writeOk;
        const CompanionRecord& r = written[0];
        EXPECT_EQ(r.Kind, QStringLiteral("SendMail"));
        EXPECT_EQ(r.BoxNo, 2);
        EXPECT_EQ(r.ToText, QStringLiteral("mother@example.org"));
        EXPECT_EQ(r.CcText, QStringLiteral("hanako@example.jp"));
        EXPECT_EQ(r.SubjectText, QStringLiteral("週末の予定"));
        EXPECT_EQ(r.FromText, QStringLiteral("taro@example.jp"));
        EXPECT_EQ(r.BodyText, MsgString::JisTextChg(plain));
        EXPECT_EQ(r.HtmlFlag, 0);
        EXPECT_EQ(notified.size(), writeOk ? 1u : 0u);
        EXPECT_EQ(notices, writeOk ? QStringList() : QStringList{QStringLiteral("書き込めません")});
        EXPECT_EQ(unloaded, writeOk) << "a failed write keeps the window open";
        if (window) {
            window->closeForQuit();
            EventWait::pumpFor(50);
        }
    }
}

TEST_F(MailSendWindowTest, SwitchingTheModeKeepsWhatWasTypedInTheFields) {
    kivotest::TempProgramFolder folder;
    ComposeWindow::ComposeLinks links = QuietLinks();
    links.writeMail = [](CompanionRecord&, const Table&, const ComposeWindow::HtmlMail&, QString*) { return true; };
    QPointer<MailSendWindow> window = new MailSendWindow(links);
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), CompanionRecord{}));
    window->findChild<ComposeWindowUi::GrowingTextBox*>(QStringLiteral("SendText0"))->setText(QStringLiteral("mother@example.org"));
    window->findChild<ComposeWindowUi::GrowingTextBox*>(QStringLiteral("MailMainTxt1"))->setText(QStringLiteral("週末"));
    auto* html = window->findChild<QCheckBox*>(QStringLiteral("HTMLCheck"));
    ASSERT_NE(html, nullptr);
    html->click();
    EXPECT_EQ(window->form().htmlSend(), 1);
    EXPECT_EQ(window->findChild<ComposeWindowUi::GrowingTextBox*>(QStringLiteral("SendText0"))->text(), QStringLiteral("mother@example.org"));
    EXPECT_EQ(window->findChild<ComposeWindowUi::GrowingTextBox*>(QStringLiteral("MailMainTxt1"))->text(), QStringLiteral("週末"));
    window->closeForQuit();
    EventWait::pumpFor(50);
}

// What the family types is in the rules as it is typed: 返信文字設定
// confirmed or cancelled, 詳細 and HTML ticked keep every field and the reply
// pane as typed.
TEST_F(MailSendWindowTest, WhatIsTypedSurvivesTheMenusAndDialogs) {
    kivotest::TempProgramFolder folder;
    folder.put(QStringLiteral("受信/m1"), "From: mother@example.org\r\nTo: taro@example.jp\r\nSubject: x\r\n\r\nbody\r\n");
    QStringList answers = {QStringLiteral("1: "), QString()};  // confirmed, then cancelled
    ComposeWindow::ComposeLinks links = QuietLinks();
    links.repSetDialog = [&](int, const QString&) { return answers.isEmpty() ? QString() : answers.takeFirst(); };
    links.msgYesNo = [](const QString&, int) { return 7; };
    links.sendListReq = [](int, int, QString&, QString&, int) { return false; };
    links.attachDialog = [](const QString&) { return QStringList(); };
    QPointer<MailSendWindow> window = new MailSendWindow(links);
    CompanionRecord request;
    request.FilePath = folder.file(QStringLiteral("受信/m1"));
    request.Mode = 1;
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), request));
    auto* to = window->findChild<ComposeWindowUi::GrowingTextBox*>(QStringLiteral("SendText0"));
    auto* cc = window->findChild<ComposeWindowUi::GrowingTextBox*>(QStringLiteral("SendText1"));
    auto* subject = window->findChild<ComposeWindowUi::GrowingTextBox*>(QStringLiteral("MailMainTxt1"));
    auto* sender = window->findChild<QComboBox*>(QStringLiteral("FromCombo0"));
    auto* pane = window->findChild<QPlainTextEdit*>(QStringLiteral("MailMainTxt0"));
    ASSERT_TRUE(to && cc && subject && sender && pane);
    to->clear();
    kivotest::TypeText(to, QStringLiteral("hanako@example.jp"));
    kivotest::TypeText(cc, QStringLiteral("jiro@example.jp"));
    subject->clear();
    kivotest::TypeText(subject, QStringLiteral("週末"));
    sender->setEditText(QString());
    kivotest::TypeText(sender->lineEdit(), QStringLiteral("taro@example.jp"));
    pane->moveCursor(QTextCursor::End);
    kivotest::TypeText(pane, QStringLiteral("追記"));
    const QString paneTyped = pane->toPlainText();
    const auto unchanged = [&](const char* after) {
        EXPECT_EQ(to->text(), QStringLiteral("hanako@example.jp")) << after;
        EXPECT_EQ(cc->text(), QStringLiteral("jiro@example.jp")) << after;
        EXPECT_EQ(subject->text(), QStringLiteral("週末")) << after;
        EXPECT_EQ(window->form().recipients().to(), QStringLiteral("hanako@example.jp")) << after;
        EXPECT_EQ(window->form().subject(), QStringLiteral("週末")) << after;
        EXPECT_EQ(window->form().ShownSender(), QStringLiteral("taro@example.jp")) << after;
    };
    QAction* repSet = window->findChild<QAction*>(QStringLiteral("M_E_RepSet"));
    ASSERT_NE(repSet, nullptr);
    repSet->trigger();
    unchanged("返信文字設定 confirmed");
    EXPECT_TRUE(pane->toPlainText().endsWith(QStringLiteral("追記"))) << "the new prefix, the typed word kept";
    repSet->trigger();
    unchanged("返信文字設定 cancelled");
    const QString paneAfter = pane->toPlainText();
    window->findChild<QCheckBox*>(QStringLiteral("DetailChkBox"))->click();
    EXPECT_EQ(pane->toPlainText(), paneAfter) << "詳細 keeps the reply pane";
    EXPECT_TRUE(window->form().replyPane().edited());
    window->findChild<QCheckBox*>(QStringLiteral("DetailChkBox"))->click();
    window->findChild<QCheckBox*>(QStringLiteral("HTMLCheck"))->click();
    unchanged("詳細 and HTML");
    EXPECT_EQ(pane->toPlainText(), paneAfter);
    // Every menu opened, the switches and the dialogs answered with a cancel.
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>()) emit menu->aboutToShow();
    for (const char* item : {"M_A_Html", "M_A_Html", "M_A_MLChk", "M_A_AutoChk", "M_A_LastAcount", "M_A_TmpHyouji",
                             "M_M_Apper", "M_M_Apper", "M_M_ToolBar", "M_M_ToolBar", "M_A_Chk", "M_T_Apend"}) {
        QAction* action = window->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
        unchanged(item);
    }
    for (const char* button : {"SendSelect0", "SendSelect1", "AddHokkanCom0", "AddHokkanCom1"}) {
        window->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        unchanged(button);
    }
    EXPECT_EQ(pane->toPlainText(), paneAfter);
    EXPECT_NE(paneTyped, QString());
    window->closeForQuit();
    EventWait::pumpFor(50);
}

// A reply whose quoted pane was typed into, its body not: sending offers to
// take the pane into the body, and the mail goes with it.
TEST_F(MailSendWindowTest, ATypedReplyPaneGoesIntoTheBodyWhenTheFamilyAgrees) {
    for (const int answer : {6, 7}) {
        kivotest::TempProgramFolder folder;
        folder.put(QStringLiteral("受信/m1"),
                   "From: mother@example.org\r\nTo: taro@example.jp\r\nSubject: x\r\n\r\nbody\r\n");
        QStringList questions;
        std::vector<CompanionRecord> written;
        ComposeWindow::ComposeLinks links = QuietLinks();
        links.msgYesNo = [&](const QString& text, int) {
            if (text == QString::fromUtf16(ComposeWindow::Texts::kAskReplyAll)) return 7;
            questions << text;
            return answer;
        };
        links.writeMail = [&](CompanionRecord& r, const Table&, const ComposeWindow::HtmlMail&, QString*) {
            written.push_back(r);
            return true;
        };
        QPointer<MailSendWindow> window = new MailSendWindow(links);
        CompanionRecord request;
        request.FilePath = folder.file(QStringLiteral("受信/m1"));
        request.Mode = 1;
        request.SenderAddress = QStringLiteral("taro@example.jp");
        window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), request));
        ASSERT_TRUE(EventWait::until([&] { return !window->editor()->busy(); }, 60000));
        auto* pane = window->findChild<QPlainTextEdit*>(QStringLiteral("MailMainTxt0"));
        pane->moveCursor(QTextCursor::End);
        kivotest::TypeText(pane, QStringLiteral("了解です"));
        window->toolbar()->findChild<QAction*>(QStringLiteral("MAILSEND"))->trigger();
        ASSERT_EQ(questions.size(), 1) << answer;
        EXPECT_EQ(questions[0], QString::fromUtf16(ComposeWindow::Texts::kAskQuotePaneToBody));
        if (answer == 7) {
            EventWait::pumpFor(300);
            EXPECT_TRUE(written.empty()) << "no: back to the window, nothing sent";
            ASSERT_FALSE(window.isNull());
            window->closeForQuit();
            EventWait::pumpFor(50);
            continue;
        }
        ASSERT_TRUE(EventWait::until([&] { return !written.empty(); }, 60000)) << "sent once the body holds the pane";
        EXPECT_TRUE(MsgString::JisTextChg(QStringLiteral("了解です")).size() > 0);
        EXPECT_TRUE(written[0].BodyText.contains(MsgString::JisTextChg(QStringLiteral("> body\r\n了解です"))))
            << written[0].BodyText.toStdString();
        EXPECT_EQ(questions.size(), 1) << "the not-edited question is not asked then";
        EXPECT_TRUE(EventWait::until([&] { return window.isNull(); }, 5000));
    }
}

// Without the browser engine (the composer runs as root) the window writes
// plain text in a text box, HTML is off and the window says why.
TEST_F(MailSendWindowTest, WithoutTheBrowserEngineTheWindowWritesPlainTextAndSaysWhy) {
    kivotest::TempProgramFolder folder;
    std::vector<CompanionRecord> written;
    ComposeWindow::ComposeLinks links = QuietLinks();
    links.htmlAvailable = false;
    links.htmlComposeMode = [] { return 1; };
    links.writeMail = [&](CompanionRecord& r, const Table&, const ComposeWindow::HtmlMail& html, QString*) {
        EXPECT_TRUE(html.document.isEmpty());
        written.push_back(r);
        return true;
    };
    QPointer<MailSendWindow> window = new MailSendWindow(links);
    CompanionRecord request;
    request.ToText = QStringLiteral("mother@example.org");
    request.OptionText = QStringLiteral("週末");
    request.SenderAddress = QStringLiteral("taro@example.jp");
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), request));
    EXPECT_EQ(window->editor(), nullptr) << "no browser view is made";
    auto* body = qobject_cast<QPlainTextEdit*>(window->body());
    ASSERT_NE(body, nullptr);
    auto* html = window->findChild<QCheckBox*>(QStringLiteral("HTMLCheck"));
    EXPECT_FALSE(html->isEnabled());
    EXPECT_FALSE(html->isChecked());
    auto* note = window->findChild<QLabel*>(QStringLiteral("HtmlUnavailable"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QString::fromUtf16(ComposeWindow::Texts::kHtmlUnavailable));
    EXPECT_TRUE(note->isVisibleTo(window));
    EXPECT_TRUE(body->toPlainText().isEmpty()) << body->toPlainText().toStdString();
    kivotest::TypeText(body, QStringLiteral("土曜日は晴れ。"));
    window->toolbar()->findChild<QAction*>(QStringLiteral("MAILSEND"))->trigger();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].HtmlFlag, 0);
    EXPECT_EQ(written[0].BodyText, MsgString::JisTextChg(QStringLiteral("土曜日は晴れ。")));
    EXPECT_TRUE(EventWait::until([&] { return window.isNull(); }, 5000));
}

TEST_F(MailSendWindowTest, TheMainProgramsEndWhileTheSetUpAsksClosesTheWindowAfterIt) {
    kivotest::TempProgramFolder folder;
    folder.put(QStringLiteral("受信/m1"),
               "From: mother@example.org\r\nTo: taro@example.jp, hanako@example.jp\r\nSubject: x\r\n\r\nbody\r\n");
    QPointer<MailSendWindow> window;
    bool unloaded = false;
    ComposeWindow::ComposeLinks links;
    links.htmlComposeMode = [] { return 0; };
    links.msgOk = [](const QString&) {};
    // "Q" arrives while the reply-to-everyone question is open.
    links.msgYesNo = [&](const QString&, int) {
        window->closeForQuit();
        EXPECT_FALSE(unloaded) << "not while the set-up runs";
        return 7;
    };
    window = new MailSendWindow(links);
    window->unloaded = [&] { unloaded = true; };
    CompanionRecord request;
    request.FilePath = folder.file(QStringLiteral("受信/m1"));
    request.Mode = 1;
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), request));
    EXPECT_TRUE(unloaded) << "closed once the set-up was done";
    EventWait::pumpFor(50);
    EXPECT_TRUE(window.isNull());
}

// The file manager's drag: a file list of file:// addresses.
bool DropFiles(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(5, 5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

TEST_F(MailSendWindowTest, FilesComeFromTheDialogAndFromADropAndLeaveBySelection) {
    kivotest::TempProgramFolder folder;
    for (const char* name : {"c.txt", "a.txt", "b.txt", "d.txt"}) folder.put(QStringLiteral("files/") + name, "12345");
    folder.put(QStringLiteral("files/写真.jpg"), QByteArray(1500, 'x'));
    ComposeWindow::ComposeLinks links = QuietLinks();
    QPointer<MailSendWindow> window = new MailSendWindow(links);
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), CompanionRecord{}));
    ComposeWindowUi::AttachmentList* list = window->attachmentList();
    EXPECT_FALSE(list->isVisible()) << "no rows, no list";

    // The menu offers removing and opening only with rows.
    QMenu* menu = window->attachMenu();
    QMetaObject::invokeMethod(menu, "aboutToShow");
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("M_T_Del"))->isEnabled());
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("M_T_Open"))->isEnabled());

    // The dialog, three files chosen at once.
    window->form().settings().AttachFolder = folder.file(QStringLiteral("files/"));
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) dialog = window->findChild<QFileDialog*>(QStringLiteral("AttachFileDialog"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->directory().absolutePath() + u'/', folder.file(QStringLiteral("files/")));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("\"c.txt\" \"a.txt\" \"b.txt\""));
        answered = true;
        QMetaObject::invokeMethod(dialog, "accept");
    });
    menu->findChild<QAction*>(QStringLiteral("M_T_Apend"))->trigger();
    EXPECT_TRUE(answered);
    Table& rows = window->form().attachments().rows();
    ASSERT_EQ(rows.rowCount(), 3);
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(rows.cell(row, MailPartRow::kFileName).section(u'/', -1),
                  (QStringList{QStringLiteral("c.txt"), QStringLiteral("a.txt"), QStringLiteral("b.txt")}[row - 1]));
    EXPECT_TRUE(list->isVisibleTo(window));

    // A drop from the file manager onto the list and onto the reply pane; a web address is no file.
    EXPECT_TRUE(DropFiles(list->viewport(), {QUrl::fromLocalFile(folder.file(QStringLiteral("files/写真.jpg")))}));
    EXPECT_FALSE(DropFiles(list->viewport(), {QUrl(QStringLiteral("https://example.org/x.txt"))}));
    auto* pane = window->findChild<QPlainTextEdit*>(QStringLiteral("MailMainTxt0"));
    EXPECT_TRUE(DropFiles(pane->viewport(), {QUrl::fromLocalFile(folder.file(QStringLiteral("files/d.txt")))}));
    ASSERT_EQ(rows.rowCount(), 5);
    EXPECT_EQ(list->model()->index(3, 0).data().toString(), QStringLiteral("写真.jpg(1.465KB)"));
    EXPECT_TRUE(pane->toPlainText().isEmpty()) << "the drop did not become text";

    // Removing the selected rows with the Delete key, adjacent ones too.
    list->selectRow(1);
    list->selectionModel()->select(list->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(rows.isSelected(2) && rows.isSelected(3) && !rows.isSelected(1)) << "the selection is on the rows as made";
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &del);
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.cell(2, MailPartRow::kFileName).section(u'/', -1), QStringLiteral("写真.jpg"));
    list->selectAll();
    QMetaObject::invokeMethod(menu, "aboutToShow");
    EXPECT_TRUE(menu->findChild<QAction*>(QStringLiteral("M_T_Open"))->isEnabled());
    menu->findChild<QAction*>(QStringLiteral("M_T_Del"))->trigger();
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_FALSE(list->isVisibleTo(window)) << "the last row gone, the list goes";
    window->closeForQuit();
    EventWait::pumpFor(50);
}

TEST_F(MailSendWindowTest, TheToolBarHoldsItsThirtyThreePlacesWithTheFontBoxesInTheirs) {
    kivotest::TempProgramFolder folder;
    folder.put(QStringLiteral("画像/Bld.bmp"), QByteArray());  // unreadable: the theme's or the caption
    ComposeWindow::ComposeLinks links;
    links.htmlComposeMode = [] { return 1; };
    links.quitOrdered = [] { return true; };
    links.msgOk = [](const QString&) {};
    QPointer<MailSendWindow> window = new MailSendWindow(links);
    QStringList places;
    for (QAction* action : window->toolbar()->actions()) {
        if (action->isSeparator())
            places << QStringLiteral("|");
        else if (QWidget* box = window->toolbar()->widgetForAction(action); box && !action->objectName().size())
            places << box->objectName();
        else
            places << action->objectName();
    }
    const QString expected =
        QStringLiteral("MAILSEND MAILMEMO PREVIEW SOURSE | UNDO REDO COPY CUT PASTE FIND | FONT COLOR BOLD ITALIC "
                       "UNDERLINE FontCombo SizeCombo | IMAGE URL | LEFT CENTER RIGHT INDENT OUTDENT | FRONT BACK | "
                       "TABLE");
    EXPECT_EQ(places.join(u' '), expected);
    EXPECT_EQ(places.size(), 33);
    EXPECT_EQ(window->toolbar()->findChild<QAction*>(QStringLiteral("MAILMEMO"))->toolTip(),
              QStringLiteral("メールをメモ帳に退避する"));
    EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("FontCombo"))->toolTip(), QStringLiteral("フォント名"));
    EXPECT_TRUE(folder.get(QStringLiteral("sendimage.ini")).startsWith("\"MAILSEND\",\"Mail16a.ico\""));
    // The font box: no family twice, those that write Japanese first.
    const QStringList fonts = ComposeWindowUi::FontListFill();
    EXPECT_EQ(QSet<QString>(fonts.begin(), fonts.end()).size(), fonts.size());
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    bool others = false;
    for (const QString& font : fonts) {
        if (!japanese.contains(font)) others = true;
        else EXPECT_FALSE(others) << font.toStdString() << " after a font without Japanese";
    }
    window->closeForQuit();
    EventWait::pumpFor(50);
}

// At its first, default width the window shows its whole tool bar (none of
// it behind the bar's "»") where the screen is wide enough.
TEST_F(MailSendWindowTest, TheDefaultWidthShowsTheWholeToolBar) {
    kivotest::TempProgramFolder folder;
    BaseModule::SetWorkAreaSource([](const QWidget*) { return QRect(0, 0, 1280, 1000); });
    // No place kept by an earlier window; this one keeps none either.
    for (const QString& key : {SettingsNames::kKeyWidth, SettingsNames::kKeyHeight})
        SettingsStore::DeleteSetting(SettingsNames::kAppOstrel, QStringLiteral("MailSendFrm"), key);
    ComposeWindow::ComposeLinks links = QuietLinks();
    links.lastWindow = [] { return false; };
    QPointer<MailSendWindow> window = new MailSendWindow(links);
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), CompanionRecord{}));
    EventWait::pumpFor(100);
    QToolBar* bar = window->toolbar();
    for (QAction* action : bar->actions()) {
        QWidget* shown = bar->widgetForAction(action);
        if (!shown) continue;
        EXPECT_TRUE(shown->isVisible()) << action->objectName().toStdString() << " is behind the bar's end";
    }
    BaseModule::SetWorkAreaSource({});
    window->closeForQuit();
    EventWait::pumpFor(50);
}

// To, Cc and the subject grow a line at a time with their text, up to four
// lines more than their one; the boxes below move down.
TEST_F(MailSendWindowTest, TheAddressAndSubjectBoxesGrowWithTheirTextUpToFourSteps) {
    kivotest::TempProgramFolder folder;
    QPointer<MailSendWindow> window = new MailSendWindow(QuietLinks());
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), CompanionRecord{}));
    window->resize(760, 620);
    EventWait::pumpFor(50);
    auto* to = window->findChild<ComposeWindowUi::GrowingTextBox*>(QStringLiteral("SendText0"));
    auto* cc = window->findChild<ComposeWindowUi::GrowingTextBox*>(QStringLiteral("SendText1"));
    ASSERT_TRUE(to && cc);
    const int oneLine = to->height();
    const int ccTop = cc->geometry().top();
    QString addresses;
    const auto fill = [&](int count) {
        addresses.clear();
        for (int i = 0; i < count; ++i) addresses += QStringLiteral("family%1@example.org,").arg(i);
        to->setText(addresses);
        EventWait::pumpFor(50);
    };
    fill(1);
    EXPECT_EQ(to->shownLines(), 1) << "a short To stays one line";
    EXPECT_EQ(to->height(), oneLine);
    int count = 1;
    while (to->textLines() < 3 && count < 100) fill(++count);
    const int lines = to->textLines();
    ASSERT_EQ(lines, 3) << "three lines' worth";
    EXPECT_EQ(to->shownLines(), lines);
    EXPECT_GT(to->height(), oneLine + (lines - 2) * to->fontMetrics().lineSpacing());
    EXPECT_GT(cc->geometry().top(), ccTop) << "Cc moved down";
    fill(200);
    EXPECT_GT(to->textLines(), 5);
    EXPECT_EQ(to->shownLines(), 5) << "four steps at the most";
    EXPECT_EQ(window->form().recipients().to(), addresses);
    window->closeForQuit();
    EventWait::pumpFor(50);
}

// Counts the Enter keys that reach the window it watches.
class EnterReachingWindow : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) ++count;
        return QObject::eventFilter(watched, event);
    }
};

// Enter moves on: To, Cc, the subject, the sender, the body, and ends in the
// box it was pressed in (one that reached the window went on to whatever had
// the focus then). In the source view Tab puts eight blanks and any key
// counts as an edit of the body.
TEST_F(MailSendWindowTest, EnterMovesOnToTheBodyAndTheSourceViewTakesTabAsBlanks) {
    kivotest::TempProgramFolder folder;
    ComposeWindow::ComposeLinks links = QuietLinks();
    links.htmlComposeMode = [] { return 1; };
    QPointer<MailSendWindow> window = new MailSendWindow(links);
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), CompanionRecord{}));
    QApplication::setActiveWindow(window);
    EnterReachingWindow reaching;
    window->installEventFilter(&reaching);
    const std::pair<const char*, int> steps[] = {{"SendText0", 11}, {"SendText1", 1}, {"MailMainTxt1", 12}, {"FromCombo0", 20}};
    for (const auto& [from, nextKind] : steps) {
        auto* box = window->findChild<QWidget*>(QString::fromLatin1(from));
        ASSERT_NE(box, nullptr) << from;
        if (auto* combo = qobject_cast<QComboBox*>(box)) box = combo->lineEdit();
        box->setFocus();
        reaching.count = 0;
        kivotest::PressKey(window, Qt::Key_Return);
        EXPECT_TRUE(EventWait::until([&] { return window->form().fieldClipboard().focusKind() == nextKind; }, 2000))
            << from << " went to " << window->form().fieldClipboard().focusKind();
        EXPECT_EQ(reaching.count, 0) << "Enter in " << from << " travelled on to the window";
    }
    window->removeEventFilter(&reaching);
    ASSERT_TRUE(EventWait::until([&] { return !window->editor()->busy(); }, 60000));
    window->findChild<QAction*>(QStringLiteral("M_M_Source"))->trigger();
    ASSERT_TRUE(window->form().source().shown());
    auto* source = window->findChild<QPlainTextEdit*>(QStringLiteral("MailMainTxt2"));
    source->setFocus();
    QTextCursor start = source->textCursor();
    start.setPosition(0);
    source->setTextCursor(start);
    window->form().setBodyEdited(false);
    kivotest::PressKey(window, Qt::Key_Tab);
    EXPECT_TRUE(source->toPlainText().startsWith(QStringLiteral("        <"))) << source->toPlainText().left(20).toStdString();
    EXPECT_TRUE(source->hasFocus()) << "Tab stays in the source box";
    EXPECT_TRUE(window->form().bodyEdited());
    EXPECT_EQ(window->form().source().text(), source->toPlainText());
    window->closeForQuit();
    EventWait::pumpFor(50);
}

// 背景画像設定, 標準フォント and the colours are offered whenever the source
// view is off, in plain mail too.
TEST_F(MailSendWindowTest, TheLookOfTheBodyIsOfferedWheneverTheSourceViewIsOff) {
    kivotest::TempProgramFolder folder;
    QPointer<MailSendWindow> window = new MailSendWindow(QuietLinks());
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), CompanionRecord{}));
    ASSERT_EQ(window->form().htmlSend(), 0);
    QAction* check = window->findChild<QAction*>(QStringLiteral("M_A_Chk"));
    QMenu* settings = qobject_cast<QMenu*>(check->parent());
    ASSERT_NE(settings, nullptr);
    const auto offered = [&] {
        emit settings->aboutToShow();
        QStringList on;
        const QList<QAction*> all = settings->actions();
        for (qsizetype i = all.indexOf(settings->actions().value(all.size() - 5)); i < all.size(); ++i)
            if (all[i]->isEnabled()) on << all[i]->text();
        return on;
    };
    EXPECT_EQ(offered().size(), 5) << "plain mail: " << offered().join(u' ').toStdString();
    window->findChild<QCheckBox*>(QStringLiteral("HTMLCheck"))->click();
    ASSERT_TRUE(EventWait::until([&] { return !window->editor()->busy(); }, 60000));
    window->findChild<QAction*>(QStringLiteral("M_M_Source"))->trigger();
    EXPECT_TRUE(offered().isEmpty()) << "the source view: " << offered().join(u' ').toStdString();
    window->closeForQuit();
    EventWait::pumpFor(50);
}

// Image1 shows the request's picture from the mail picture list.
TEST_F(MailSendWindowTest, ThePictureOfTheRequestIsShown) {
    kivotest::TempProgramFolder folder;
    ImageList large, small, tree;
    QPixmap first(32, 32), pet(32, 32);
    first.fill(Qt::white);
    pet.fill(Qt::red);
    large.add(QStringLiteral("MAIL"), first);
    large.add(QStringLiteral("PET"), pet);
    PublishImageLists({&large, &small, &tree});
    QPointer<MailSendWindow> window = new MailSendWindow(QuietLinks());
    CompanionRecord request;
    request.OptionText = QStringLiteral("PET");
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), request));
    auto* picture = window->findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(picture, nullptr);
    const QImage shown = picture->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
    window->closeForQuit();
    EventWait::pumpFor(50);
    PublishImageLists({});
}

TEST_F(MailSendWindowTest, TheEditMenuAsksForEmoticonsAndTheWindowMenuShowsTheVersion) {
    kivotest::TempProgramFolder folder;
    int asked = 0;
    ComposeWindow::ComposeLinks links = QuietLinks();
    links.faceRequest = [&] { ++asked; };
    QPointer<MailSendWindow> window = new MailSendWindow(links);
    QAction* face = window->findChild<QAction*>(QStringLiteral("M_E_FACE"));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    face->trigger();
    EXPECT_EQ(asked, 1);
    QAction* version = window->findChild<QAction*>(QStringLiteral("M_W_Version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), ComposerBuilds::VersionCaption());
    window->closeForQuit();
    EventWait::pumpFor(50);
}

// The compose window with the real picker over a small family.
struct PickerStation {
    PickerStation() {
        SettingsStore::SaveSetting(QStringLiteral("QOR_MailS"), QStringLiteral("MailSendFrm"),
                                   QStringLiteral("宛先詳細モード"), QStringLiteral("0"));
        pickertest::WriteFamily(folder);
        ComposeWindowUi::RecipientPicker::Links pickerLinks;
        pickerLinks.files = [this] {
            return pickertest::FilesIn(folder);
        };
        picker = std::make_unique<ComposeWindowUi::RecipientPicker>(pickerLinks);
        links = QuietLinks();
        links.sendListReq = [this](int target, int scope, QString& to, QString& cc, int mode) {
            return picker->request(target, scope, to, cc, mode);
        };
    }
    kivotest::TempProgramFolder folder;
    std::unique_ptr<ComposeWindowUi::RecipientPicker> picker;
    ComposeWindow::ComposeLinks links;
};

// The main-list line of a nickname.
QModelIndex LineOf(QListView* list, const QString& nick) {
    QAbstractItemModel* model = list->model();
    for (int i = 0; i < model->rowCount(); ++i)
        if (model->index(i, 0).data().toString().startsWith(nick + u' ')) return model->index(i, 0);
    return {};
}

TEST_F(MailSendWindowTest, TheRecipientButtonsOpenThePickerAndCompletionOffersTheCandidates) {
    PickerStation station;
    QPointer<MailSendWindow> window = new MailSendWindow(station.links);
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), CompanionRecord{}));
    auto* to = window->findChild<ComposeWindowUi::GrowingTextBox*>(QStringLiteral("SendText0"));
    auto* cc = window->findChild<ComposeWindowUi::GrowingTextBox*>(QStringLiteral("SendText1"));
    ASSERT_TRUE(to && cc);

    // 宛先: the picker shows for To; a tick and 確定 fill the field.
    bool shown = false;
    kivotest::OnNextModal([&](QWidget* modal) {
        auto* picker = qobject_cast<ComposeWindowUi::SendListWindow*>(modal);
        ASSERT_NE(picker, nullptr);
        shown = true;
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("宛先：Ｔｏ"));
        const QModelIndex mother = LineOf(picker->sendList(), QStringLiteral("母"));
        ASSERT_TRUE(mother.isValid());
        picker->sendList()->model()->setData(mother, Qt::Checked, Qt::CheckStateRole);
        EXPECT_EQ(mother.data(Qt::CheckStateRole).toInt(), Qt::Checked);
        EXPECT_EQ(picker->selectedList(0)->count(), 1);
        picker->findChild<QPushButton*>(QStringLiteral("Exe_Com"))->click();
    });
    window->findChild<QPushButton*>(QStringLiteral("SendSelect0"))->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(to->text(), QStringLiteral("\"母\" <mother@example.org>"));
    EXPECT_TRUE(window->findChild<QPushButton*>(QStringLiteral("SendSelect0"))->styleSheet().isEmpty())
        << "the button's colour comes back";

    // 補完 beside Cc: two nicknames fit, the candidate window offers both.
    cc->setText(QStringLiteral("たろ"));
    QStringList offered;
    kivotest::OnNextModal([&](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("候補選択"));
        auto* list = modal->findChild<QListWidget*>(QStringLiteral("CompList"));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
        list->setCurrentRow(1);
        modal->findChild<QPushButton*>(QStringLiteral("Exe_Com"))->click();
    });
    window->findChild<QPushButton*>(QStringLiteral("AddHokkanCom1"))->click();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("\"たろう\" <taro@example.jp>"),
                                    QStringLiteral("\"たろこ\" <taroko@example.jp>")}));
    EXPECT_EQ(cc->text(), QStringLiteral("\"たろこ\" <taroko@example.jp>"));
    EXPECT_EQ(to->text(), QStringLiteral("\"母\" <mother@example.org>")) << "completing Cc leaves To";

    // 宛先確認 from the Settings menu completes what was typed.
    to->setText(QStringLiteral("歯医"));
    window->findChild<QAction*>(QStringLiteral("M_A_Chk"))->trigger();
    EXPECT_EQ(to->text(), QStringLiteral("\"歯医者\" <clinic@example.com>"));
    window->closeForQuit();
    EventWait::pumpFor(50);
}

TEST_F(MailSendWindowTest, TheMainProgramsEndWhileThePickerIsOpenClosesItAndThenTheWindow) {
    PickerStation station;
    QPointer<MailSendWindow> window = new MailSendWindow(station.links);
    bool unloaded = false;
    window->unloaded = [&] { unloaded = true; };
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), CompanionRecord{}));
    bool shown = false;
    kivotest::OnNextModal([&](QWidget* modal) {
        shown = qobject_cast<ComposeWindowUi::SendListWindow*>(modal) != nullptr;
        window->closeForQuit();  // "Q" arrives while the picker waits
        EXPECT_FALSE(unloaded) << "the window waits for the picker's call to return";
    });
    window->findChild<QPushButton*>(QStringLiteral("SendSelect1"))->click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(unloaded);
    EXPECT_TRUE(EventWait::until([&] { return window.isNull(); }, 5000));
}

TEST_F(MailSendWindowTest, TheEditMenusClipboardItemsActOnTheFocusedBox) {
    kivotest::TempProgramFolder folder;
    ComposeWindow::ComposeLinks links = QuietLinks();
    QPointer<MailSendWindow> window = new MailSendWindow(links);
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), CompanionRecord{}));
    QApplication::setActiveWindow(window);
    auto* subject = window->findChild<ComposeWindowUi::GrowingTextBox*>(QStringLiteral("MailMainTxt1"));
    auto* reply = window->findChild<QPlainTextEdit*>(QStringLiteral("MailMainTxt0"));
    ASSERT_TRUE(subject && reply);
    QAction* items[4];
    for (int i = 0; i < 4; ++i) {
        items[i] = window->findChild<QAction*>(QStringLiteral("M_E_COM%1").arg(i));
        ASSERT_NE(items[i], nullptr);
    }
    EXPECT_EQ(items[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    subject->setText(QStringLiteral("週末の予定"));
    subject->setFocus();
    ASSERT_TRUE(EventWait::until([&] { return window->form().fieldClipboard().focusKind() == 1; }, 2000));
    EXPECT_FALSE(items[3]->isEnabled()) << "quote-paste only from the reply pane";
    QTextCursor selection = subject->textCursor();
    selection.setPosition(0);
    selection.setPosition(2, QTextCursor::KeepAnchor);
    subject->setTextCursor(selection);
    items[1]->trigger();  // 削除: cut
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("週末"));
    EXPECT_EQ(subject->text(), QStringLiteral("の予定"));
    QTextCursor end = subject->textCursor();
    end.setPosition(3);
    subject->setTextCursor(end);
    items[2]->trigger();  // paste
    EXPECT_EQ(subject->text(), QStringLiteral("の予定週末"));
    EXPECT_TRUE(subject->hasFocus());
    // The tool bar's UNDO undoes in the subject box, not in the editor.
    window->toolbar()->findChild<QAction*>(QStringLiteral("UNDO"))->trigger();
    EXPECT_EQ(subject->text(), QStringLiteral("の予定"));

    window->form().replyPane().setShown(true);
    window->findChild<QAction*>(QStringLiteral("M_M_Apper"))->trigger();
    reply->setPlainText(QStringLiteral("土曜は晴れ"));
    reply->setFocus();
    ASSERT_TRUE(EventWait::until([&] { return window->form().fieldClipboard().focusKind() == 0; }, 2000));
    EXPECT_TRUE(items[3]->isEnabled());
    reply->selectAll();
    items[0]->trigger();  // copy
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("土曜は晴れ"));
    window->closeForQuit();
    EventWait::pumpFor(50);
}

TEST_F(MailSendWindowTest, TheSettingsAndWindowMenusHoldTheirItemsAndRetileTheWindows) {
    kivotest::TempProgramFolder folder;
    ComposeWindow::ComposeLinks links = QuietLinks();
    BaseModule::SetWorkAreaSource([](const QWidget*) { return QRect(0, 0, 1200, 800); });
    QPointer<MailSendWindow> first = new MailSendWindow(links);
    QPointer<MailSendWindow> second = new MailSendWindow(links);
    for (MailSendWindow* w : {first.data(), second.data()})
        w->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), CompanionRecord{}));
    const std::pair<const char*, int ComposeWindow::ComposeSettings::*> flags[] = {
        {"M_A_MLChk", &ComposeWindow::ComposeSettings::ListMode},
        {"M_A_AutoChk", &ComposeWindow::ComposeSettings::AutoCheck},
        {"M_A_LastAcount", &ComposeWindow::ComposeSettings::LastAcountMode},
        {"M_A_TmpHyouji", &ComposeWindow::ComposeSettings::ForceAttachList}};
    for (const auto& [item, member] : flags) {
        QAction* action = first->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        EXPECT_TRUE(action->isCheckable());
        action->trigger();
        EXPECT_EQ(first->form().settings().*member, 1) << item;
        action->trigger();
        EXPECT_EQ(first->form().settings().*member, 0) << item;
    }
    QAction* check = first->findChild<QAction*>(QStringLiteral("M_A_Chk"));
    ASSERT_NE(check, nullptr);
    QMenu* settings = qobject_cast<QMenu*>(check->parent());
    ASSERT_NE(settings, nullptr);
    emit settings->aboutToShow();
    EXPECT_FALSE(check->isEnabled()) << "nothing to check without recipients";
    first->findChild<ComposeWindowUi::GrowingTextBox*>(QStringLiteral("SendText1"))->setText(QStringLiteral("母"));
    emit settings->aboutToShow();
    EXPECT_TRUE(check->isEnabled());

    QAction* tile = first->findChild<QAction*>(QStringLiteral("MW_hyouji"));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->text(), QStringLiteral("再配置(&R)"));
    tile->trigger();
    const QList<QRect> places = ChildTiling::Places(2, QRect(0, 0, 1200, 800));
    EXPECT_EQ(first->frameGeometry().topLeft(), places[0].topLeft());
    EXPECT_EQ(second->frameGeometry().topLeft(), places[1].topLeft());
    EXPECT_EQ(first->frameGeometry().width(), places[0].width());
    BaseModule::SetWorkAreaSource({});
    for (MailSendWindow* w : {first.data(), second.data()}) w->closeForQuit();
    EventWait::pumpFor(50);
}

TEST_F(MailSendWindowTest, TheFirstWindowLoadsThePickersTablesAndTheMainProgramsALineReadsThemAgain) {
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::TempProgramFolder folder;  // after the main side's own
    pickertest::WriteFamily(folder);
    CompanionLink link(SlotMailS);
    ComposerShell shell(link, ComposeWindows::Factory());
    ASSERT_TRUE(shell.start());
    ASSERT_TRUE(QOR_Module::ChannelDataSet(
        SlotMain, QStringLiteral("Send\t\t0\tme@example.jp\t0\tsubject\tyou@example.jp\t\t\t0"), SlotMailS));
    ASSERT_TRUE(EventWait::until([&] { return shell.ComposeWindowCount() == 1; }, 15000));
    const Table* users = TableList(MailBoxes::kUsers);
    ASSERT_NE(users, nullptr) << "the compose windows read the user table the picker loaded";
    EXPECT_EQ(users->rowCount(), 6);
    EXPECT_EQ(shell.state().SendListState, 1);
    EXPECT_TRUE(EventWait::until([&] { return QFile::exists(folder.file(QStringLiteral("sendlist.lst"))); }, 5000))
        << "the list file is written once the window shows";

    // The main program changed the users: "A" reads them again.
    pickertest::WriteUsers(folder, {{"父", "father@example.org", "", "", "0"}});
    QFile file(folder.file(QStringLiteral("user.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("All\tReFlesh"), SlotMailS));
    EXPECT_TRUE(EventWait::until([&] { return TableList(MailBoxes::kUsers) && TableList(MailBoxes::kUsers)->rowCount() == 1; },
                                 5000));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotMailS));
    EXPECT_TRUE(EventWait::until([&] { return shell.ComposeWindowCount() == 0; }, 15000));
    EventWait::pumpFor(50);
}

}  // namespace

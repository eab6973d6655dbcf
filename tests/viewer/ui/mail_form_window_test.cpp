// A mail window of the viewer in this process, over the real channel: the
// tool bar's requests as the main program's slot receives them, the File
// menu, and a printout to PDF read back with pdftotext.
#include "viewer/ui/mail_form_window.h"

#include "companion/child_tiling.h"
#include "companion/companion_link.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "platform/event_wait.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/outside_tool.h"
#include "tests/viewer/fixtures/viewer_mails.h"
#include "viewer/shell/hyouji_main_form.h"
#include "viewer/ui/mail_forms.h"
#include "viewer/window/mail_form_texts.h"

#include <gtest/gtest.h>

#include "foundation/files/program_folder.h"
#include "foundation/ui/common_dialogs.h"
#include "foundation/ui/form_place.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>

namespace {

using namespace MailFormTexts;
using kivotest::MainSide;

// Holds both ends of the channel in one process: main_ receives what the viewer sends, while form_
// makes real mail windows through the factory. Tests open their mails with openMail, which hands
// over the record without the channel, and TearDown closes whatever is left.
class MailFormWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main_.holdsSlot());
        // The font setting is looked up under this name, so it has to stand before a mail window
        // opens.
        start_.setObjectName(QStringLiteral("HyoujiMainForm"));
        ASSERT_TRUE(form_.Load());
    }
    void TearDown() override {
        // Walks over a copy, because unloading a window takes it out of the list being read.
        for (MailFormPort* w : std::vector<MailFormPort*>(form_.windows())) w->unload();
        EventWait::until([this] { return form_.MailWindowCount() == 0; }, 5000);
        // Widgets given to deleteLater still wait for an event loop; this deletes them now, while
        // start_ and form_ exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Writes the mail to one fixed file, hands its record straight to the start window and returns
    // the newest window, or null when none came. A second call overwrites the file, which works
    // because the first window has been filled by then. A function with a result can use EXPECT
    // but not ASSERT, so callers check the pointer.
    MailFormWindow* openMail(const viewertest::MailParts& parts) {
        const QString path = QStringLiteral("%1受信/%2").arg(ProgramFolder(), QStringLiteral("f0f0f0f0"));
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(viewertest::MakeMail(parts));
        f.close();
        path_ = path;
        // The 0 after the address is the record's mode; the screen tests send 1 there to have a
        // text mail read as a page.
        form_.MailChk(QStringLiteral("Mail\t%1\t0\tme@example.jp\t0\t\t\t\t\t0").arg(path));
        auto* window = form_.windows().empty() ? nullptr : dynamic_cast<MailFormWindow*>(form_.windows().back());
        // The window is filled once its mail has been decoded.
        if (window) {
            EXPECT_TRUE(EventWait::until([&] { return !window->form().opening(); }, 60000));
        }
        return window;
    }
    // Keeps the requests in the order they came and passes over lines such as Active, so the tests
    // can count and index them.
    QStringList fromViewer() const {
        QStringList out;
        for (const QString& line : main_.lines[SlotMailH])
            if (line.startsWith(ChannelWord::Tran) || line.startsWith(ChannelWord::Command)) out << line;
        return out;
    }

    MainSide main_;
    QWidget start_;
    CompanionLink link_{SlotMailH};
    HyoujiMainForm form_{link_, MailForms::Factory(&start_)};
    QString path_;
};

TEST_F(MailFormWindowTest, TheToolBarIsBuiltInItsOrderWithItsTips) {
    MailFormWindow* w = openMail({});
    ASSERT_NE(w, nullptr);
    auto* bar = w->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), int(std::size(kTools)));
    // Separators and placeholders take an action of the tool bar too, so action i belongs to table
    // entry i without any shift.
    for (int i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const ToolEntry& entry = kTools[i];
        EXPECT_EQ(actions[i]->isSeparator(), entry.style == ToolStyle::Separator);
        if (entry.style == ToolStyle::Separator || entry.style == ToolStyle::Placeholder) continue;
        EXPECT_EQ(actions[i]->objectName(), QString::fromUtf16(entry.key));
        EXPECT_EQ(actions[i]->toolTip(), QString::fromUtf16(entry.tip));
    }
    EXPECT_FALSE(w->toolButton(kKeyHtml)->isEnabled()) << "a text mail";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("春の遠足のお知らせ"));
    EXPECT_EQ(w->property("kivoTag").toString(), kWindowTag);
}

TEST_F(MailFormWindowTest, EachRequestButtonSendsItsLineToTheMainProgram) {
    MailFormWindow* w = openMail({});
    ASSERT_NE(w, nullptr);
    const struct {
        const char* key;
        const char* start;
    } cases[] = {
        {"MAILREWRITE", "Tran\tSend\t"},
        {"MAILRESEND", "Tran\tSend\t"},
        {"MAILER", "Command\tMailer\tf0f0f0f0"},
    };
    // How many requests must have arrived: 1, 2, then 3. Waiting for that many ties the last line
    // to the button just pressed.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        w->toolButton(QString::fromLatin1(c.key))->trigger();
        ++n;
        ASSERT_TRUE(EventWait::until([&] { return fromViewer().size() >= n; }, 5000));
        EXPECT_TRUE(fromViewer().last().startsWith(QString::fromLatin1(c.start))) << fromViewer().last().toStdString();
    }
    const QStringList lines = fromViewer();
    // Fields count from 0: Tran, Send, the mail's path in field 2, and in field 5 the kind, 1 for
    // MAILREWRITE and 2 for MAILRESEND.
    EXPECT_EQ(lines[0].section(QLatin1Char('\t'), 5, 5), QStringLiteral("1")) << "reply";
    EXPECT_EQ(lines[1].section(QLatin1Char('\t'), 5, 5), QStringLiteral("2")) << "forward";
    EXPECT_EQ(lines[0].section(QLatin1Char('\t'), 2, 2), path_);
}

TEST_F(MailFormWindowTest, TheFileMenuFollowsTheSelection) {
    MailFormWindow* w = openMail({});
    ASSERT_NE(w, nullptr);
    QTextEdit* text = w->textView();
    const QString body = text->toPlainText();
    QTextCursor cursor(text->document());
    const qsizetype at = body.indexOf(QStringLiteral("http://"));
    ASSERT_GE(at, 0);
    cursor.setPosition(int(at));
    // The first setPosition moved the anchor too. KeepAnchor leaves it there, so the 28 characters
    // of the address become the selection.
    cursor.setPosition(int(at + QStringLiteral("http://www.example.jp/ensoku").size()), QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    // Sends by hand the signal a menu gives before it opens, so the entries that depend on the
    // selection are settled without showing it. They are read only afterwards.
    emit w->fileMenu()->aboutToShow();
    const QList<QAction*> entries = w->fileMenu()->actions();
    const auto entry = [&](const QString& caption) {
        for (QAction* a : entries)
            if (a->text() == caption) return a;
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_NE(entry(kMenuBrowser), nullptr);
    EXPECT_TRUE(entry(kMenuBrowser)->isEnabled());
    EXPECT_FALSE(entry(kMenuWriteMail)->isEnabled());
    EXPECT_TRUE(entry(kMenuSaveFile)->isEnabled());
    EXPECT_FALSE(entry(kShowHtml)->isEnabled()) << "no HTML part";
}

TEST_F(MailFormWindowTest, APrintoutToPdfHoldsTheSummaryAndTheText) {
    KIVO_SKIP_WITHOUT_TOOL("pdftotext");
    MailFormWindow* w = openMail({});
    ASSERT_NE(w, nullptr);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("mail.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(w->PrintTo(printer));
    const std::optional<QByteArray> text = kivotest::RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text);
    const QString printed = QString::fromUtf8(*text);
    EXPECT_TRUE(printed.contains(QStringLiteral("春の遠足のお知らせ"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("遠足は四月十日です。"))) << printed.toStdString();
}

TEST_F(MailFormWindowTest, FindMarksTheMatchAndGoesOnBehindIt) {
    MailFormWindow* w = openMail({});
    ASSERT_NE(w, nullptr);
    // The word is taken from the combo box's edit text, and the search goes on from the kept
    // position, so a second FindStart with the same word moves to another match.
    w->findCombo()->setEditText(QStringLiteral("は"));
    w->FindStart();
    const int first = w->findPosition();
    EXPECT_GT(first, 0);
    EXPECT_EQ(w->textView()->textCursor().selectedText(), QStringLiteral("は"));
    EXPECT_EQ(w->findCombo()->itemText(0), QStringLiteral("は")) << "history";
    EXPECT_FALSE(w->toolButton(kKeyFind)->isChecked());
    EXPECT_EQ(w->toolButton(kKeyFind)->toolTip(), kTipFind);
    w->FindStart();
    EXPECT_NE(w->findPosition(), first);
    w->findCombo()->setEditText(QStringLiteral("ありません"));
    w->FindStart();
    EXPECT_EQ(w->findPosition(), 0) << "not found: the next search starts at the beginning";
}

TEST_F(MailFormWindowTest, AFurtherWindowOpensAStepDownAndTilingIsUndoneByAnyWindowForItselfOnly) {
    BaseModule::SetWorkAreaSource([](const QWidget*) { return QRect(0, 0, 1600, 1200); });
    // Takes the fixed work area away again when the test leaves, also through a failed ASSERT,
    // which returns early.
    struct Reset {
        ~Reset() { BaseModule::SetWorkAreaSource({}); }
    } reset;
    // The place the last mail window was closed at.
    QWidget last;
    // The place is kept under the object name, so this plain widget can leave one for the mail
    // windows to find.
    last.setObjectName(QStringLiteral("MailForm"));
    last.setGeometry(100, 100, 600, 500);
    BaseModule::FormPlaceSave(&last);
    MailFormWindow* a = openMail({});
    MailFormWindow* b = openMail({});
    ASSERT_TRUE(a && b && a != b);
    const QRect placeA = a->geometry();
    const QRect placeB = b->geometry();
    EXPECT_EQ(placeA.size(), QSize(600, 500)) << "where the last one closed";
    // Whole-number division: 400 / 15 is 26 and 300 / 15 is 20, so b stands 26 pixels right of a
    // and 20 below it.
    EXPECT_EQ(placeB.topLeft() - placeA.topLeft(), QPoint(400 / 15, 300 / 15)) << "400 and 300 twips a window";
    a->Tile();
    EXPECT_TRUE(form_.state().WindowsTiled);
    EXPECT_FALSE(a->geometry().intersects(b->geometry())) << "side by side";
    const QList<QRect> cells = ChildTiling::Places(2, QRect(0, 0, 1600, 1200));
    EXPECT_EQ(a->frameGeometry(), cells[0]) << "in load order, frames in the cells";
    EXPECT_EQ(b->frameGeometry(), cells[1]);
    const QRect tiledA = a->geometry();
    // The tiled flag belongs to the start window's state, so the call on b sees the tiling a made
    // and undoes it. Only b goes back; a keeps its cell although the flag is now false.
    b->Tile();
    EXPECT_FALSE(form_.state().WindowsTiled);
    EXPECT_EQ(b->geometry(), placeB) << "the window that undid it is back in its place";
    EXPECT_EQ(a->geometry(), tiledA) << "the other stays where the tiling put it";
}

TEST_F(MailFormWindowTest, TheChosenFontHoldsForEveryLaterWindow) {
    QTextEdit chosen;
    QFont font = chosen.font();
    font.setPointSize(17);
    chosen.setFont(font);
    // What the font dialog keeps under the start window's name.
    CommonModule::FontSettingSave(&start_, &chosen);
    MailFormWindow* w = openMail({});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->textView()->font().pointSize(), 17);
}

TEST_F(MailFormWindowTest, ClosingTheLastWindowEndsTheProgramWithQuit) {
    MailFormWindow* w = openMail({});
    ASSERT_NE(w, nullptr);
    bool finished = false;
    QObject::connect(&form_, &HyoujiMainForm::finished, [&] { finished = true; });
    // A real close, not a "Q": with no window left, the start window emits finished and one Quit
    // reaches the main side. TearDown then has nothing to unload.
    w->close();
    ASSERT_TRUE(EventWait::until([&] { return finished; }, 2000));
    EXPECT_TRUE(EventWait::until([&] { return main_.count(SlotMailH, QStringLiteral("Quit\t0001")) == 1; }, 5000));
}

}  // namespace

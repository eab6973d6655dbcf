/*
 * Opens real message boxes and checks their answers, focus, kept place, size and lifetime. A modal
 * call blocks until its box closes, so a test hands OnNextModal a function first, and that
 * function acts on the box while the call waits. Modeless boxes return at once and are looked for
 * among the top-level widgets instead. The kept place, the display switch and the work area are
 * shared by the whole process, so the tests that change them put them back.
 */
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_box_logic.h"
#include "foundation/ui/msg_box_texts.h"
#include "foundation/ui/msg_form.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/msg_out_options.h"
#include "foundation/ui/no_display.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "platform/event_wait.h"
#include "tests/support/modal_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// Gives null for a widget of another class, which lets the searches through the top-level widgets
// skip foreign windows.
MsgForm* asMsgForm(QWidget* w) { return qobject_cast<MsgForm*>(w); }

// Removes the file with the kept place before and after each test, so that a box moved in one test
// does not open there in the next.
class MsgFormTest : public ::testing::Test {
protected:
    void SetUp() override { clearPlace(); }
    void TearDown() override { clearPlace(); }
    static void clearPlace() { QFile::remove(SettingsStore::SettingsFilePath(SettingsNames::kAppMyMsgBox)); }
};

// The answer a user gives a box: a key, a button, or the close box.
struct Answer {
    const char* name;
    MsgBoxOptions options;
    std::function<void(MsgForm*)> act;
    int expected;
};

// The key is captured by value, because the returned function runs after this call has ended.
std::function<void(MsgForm*)> key(int k) {
    return [k](MsgForm* f) { kivotest::PressKey(f, k); };
}
// The index counts from 0, unlike the button numbers in the options.
std::function<void(MsgForm*)> click(int index) {
    return [index](MsgForm* f) { f->MsgButtons().at(index)->click(); };
}
std::function<void(MsgForm*)> closeBox() {
    return [](MsgForm* f) { f->close(); };
}

TEST_F(MsgFormTest, AnswersGiveTheirValues) {
    const auto yesNo = MsgOutOptions::YesNo(QStringLiteral("よろしいですか？"), 1, 1, 2, 0);
    const auto runSkip = MsgOutOptions::RunSkip(QStringLiteral("実行しますか？"), 1, 0, 2, 0);
    const auto list = MsgOutOptions::Buttons(QStringLiteral("どうしますか？"), 3, 0,
                                             {QStringLiteral("保存"), QStringLiteral("ｽｷｯﾌﾟ"), QStringLiteral("ｷｬﾝｾﾙ")});
    const Answer answers[] = {
        {"N in yes/no", yesNo, key(Qt::Key_N), 7},
        {"Y in yes/no", yesNo, key(Qt::Key_Y), 6},
        {"close box", yesNo, closeBox(), -1},
        {"Enter on the default", MsgOutOptions::YesNo(QStringLiteral("?"), 2, 1, 2, 0), key(Qt::Key_Return), 7},
        {"A in run/skip", runSkip, key(Qt::Key_A), 5},
        {"S in run/skip", runSkip, key(Qt::Key_S), 3},
        {"C in run/skip", runSkip, key(Qt::Key_C), 2},
        {"first of list", list, click(0), 11},
        {"skip of list", list, click(1), 3},
        {"cancel of list", list, click(2), 2},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        // Set before MsgShow, which does not return until the box is answered. The case may be
        // captured by reference, since the box is closed before the loop moves on.
        kivotest::OnNextModal([&a](QWidget* w) {
            MsgForm* form = asMsgForm(w);
            ASSERT_NE(form, nullptr);
            a.act(form);
        });
        EXPECT_EQ(MsgOutModule::MsgShow(a.options), a.expected);
    }
}

// Keeps what is written to standard error while it lives.
class StandardErrorCapture {
public:
    StandardErrorCapture() : file_(std::tmpfile()), saved_(::dup(2)) {
        // Text still buffered belongs to the old target, so it is flushed before descriptor 2 is
        // turned to the file.
        std::fflush(stderr);
        ::dup2(::fileno(file_), 2);
    }
    ~StandardErrorCapture() {
        // Standard error must be back in place before the file it was turned to is closed.
        restore();
        std::fclose(file_);
    }
    // Ends the capture and gives what was written so far. Text written to standard error after
    // this call goes to the old target again.
    QString text() {
        restore();
        std::rewind(file_);
        QByteArray bytes;
        char buffer[4096];
        // The pieces are joined as bytes and decoded only at the end, since a Japanese character
        // may be split between two reads of 4096.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) bytes.append(buffer, qsizetype(n));
        return QString::fromUtf8(bytes);
    }

private:
    void restore() {
        // A saved_ of -1 means already restored, so the destructor does nothing more to descriptor
        // 2 after text().
        if (saved_ < 0) return;
        // Flushed while descriptor 2 still leads to the file, or the last text would miss the
        // capture.
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_;
};

// Without a display nobody could answer a box: its text goes to standard
// error and it takes its default answer at once, without showing.
TEST_F(MsgFormTest, WithoutADisplayEachBoxSaysItsTextAndTakesItsDefault) {
    // Here expected is the value of the default button, as no user acts on the box.
    struct Case {
        const char* name;
        MsgBoxOptions options;
        int expected;
    };
    const Case cases[] = {
        {"ok, modal, no time-out", MsgOutOptions::Ok(QStringLiteral("アカウントが登録されていません！\r\n次の行"), 4, 0, -1),
         MsgResultValue::kOk},
        {"ok, modeless", MsgOutOptions::Ok(QStringLiteral("受信エラーです"), 3, 15, MsgMode::kModeless),
         MsgResultValue::kOk},
        {"yes/no, default no", MsgOutOptions::YesNo(QStringLiteral("消しますか？"), 2, 1, 2, 0), MsgResultValue::kNo},
        {"yes/no, default yes", MsgOutOptions::YesNo(QStringLiteral("送りますか？"), 1, 1, 2, 0),
         MsgResultValue::kYes},
        {"verb with all, default the verb", MsgOutOptions::VerbSkip(QStringLiteral("移しますか？"), 1, QStringLiteral("移動"), 0, 0),
         MsgResultValue::kRun},
    };
    // The switch holds for the whole process, so it is turned off again before the checks on
    // leftover boxes.
    NoDisplay::SetActive(true);
    // A box shown all the same is closed, so the test ends either way.
    bool shown = false;
    // The timer fires only while events are served, as they are when a modal box waits for its
    // answer. If none is shown, it has nothing to close.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
    });
    closer.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandardErrorCapture error;
        EXPECT_EQ(MsgOutModule::MsgShow(c.options), c.expected);
        const QString said = error.text();
        // Lines are looked for one at a time, because the message separates them with CR LF while
        // the output must hold no CR.
        for (const QString& line : c.options.message().split(QStringLiteral("\r\n")))
            EXPECT_TRUE(said.contains(line)) << said.toStdString();
        EXPECT_FALSE(said.contains(u'\r'));
    }
    NoDisplay::SetActive(false);
    EXPECT_FALSE(shown) << "a box was shown that nobody could answer";
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(asMsgForm(w) && w->isVisible()) << "a modeless box was shown";
        // A modeless box that was shown in error is closed here, so that it does not reach the
        // next tests.
        if (asMsgForm(w)) w->close();
    }
}

TEST_F(MsgFormTest, EscapeIsNoAnswer) {
    kivotest::OnNextModal([](QWidget* w) {
        // A plain QDialog closes on Escape. This box must stay open, and the -1 then comes from
        // the close call.
        kivotest::PressKey(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        w->close();
    });
    EXPECT_EQ(MsgOutModule::MsgYesNo(QStringLiteral("?"), 1, 1, 2, 0), -1);
}

// No function waits for this box, so the time-out alone ends it. The 7 is the value of No, the
// second button.
TEST_F(MsgFormTest, TimeOutTakesTheDefaultButton) {
    // One second: the box closes itself on the second tick.
    EXPECT_EQ(MsgOutModule::MsgYesNo(QStringLiteral("?"), 2, 1, 3, 1), 7);
}

TEST_F(MsgFormTest, CaptionTitleAndDefaultFocus) {
    MsgForm form;
    // The count comes before the buttons, because a setter for a place beyond the count is
    // ignored.
    form.cMsgChkCont(2);
    form.cMsgChkSet(1, QStringLiteral("A(A)"), 21);
    form.cMsgChkSet(2, QStringLiteral("B(B)"), 22);
    form.cMsgSet(QStringLiteral("本文\r\n二行目"));
    // An empty title leaves the form's own caption in the title bar.
    form.cTitleSet(QString());
    form.cDefaultButtonSet(2);
    form.cMode(MsgMode::kModal);
    kivotest::OnNextModal([](QWidget* w) {
        auto* f = asMsgForm(w);
        EXPECT_EQ(f->windowTitle(), MsgBoxTexts::kFormCaption);
        // Default button 2 is index 1 in the list of buttons. Space presses the button with the
        // focus, so the result of 22 also shows that the focus was there.
        EXPECT_EQ(f->focusWidget(), f->MsgButtons().at(1));
        kivotest::PressKey(f, Qt::Key_Space);
    });
    EXPECT_EQ(form.CStart(), 22);
}

TEST_F(MsgFormTest, KeptPlaceComesBack) {
    kivotest::OnNextModal([](QWidget* w) {
        w->move(300, 200);
        w->close();
    });
    MsgOutModule::MsgYesNo(QStringLiteral("?"), 1, 1, 2, 0);
    using namespace SettingsNames;
    // The place is kept at 15 units to the pixel: 300 gives 4500 and 200 gives 3000.
    EXPECT_EQ(SettingsStore::GetSetting(kAppMyMsgBox, MsgBoxTexts::kFormName, kKeyLeft), QStringLiteral("4500"));
    EXPECT_EQ(SettingsStore::GetSetting(kAppMyMsgBox, MsgBoxTexts::kFormName, kKeyTop), QStringLiteral("3000"));

    QPoint reopened;
    kivotest::OnNextModal([&reopened](QWidget* w) {
        reopened = w->pos();
        w->close();
    });
    MsgOutModule::MsgYesNo(QStringLiteral("?"), 1, 1, 2, 0);
    EXPECT_EQ(reopened, QPoint(300, 200));

    // A box of another mode neither reads nor writes the place.
    kivotest::OnNextModal([&reopened](QWidget* w) {
        reopened = w->pos();
        // Had this box written its place, the left edge would now be kept as 150 instead of 4500.
        w->move(10, 10);
        w->close();
    });
    MsgOutModule::MsgShow(MsgOutOptions::Ok(QStringLiteral("x"), 4, 0, MsgMode::kModal));
    EXPECT_NE(reopened, QPoint(300, 200));
    EXPECT_EQ(SettingsStore::GetSetting(kAppMyMsgBox, MsgBoxTexts::kFormName, kKeyLeft), QStringLiteral("4500"));
}

TEST_F(MsgFormTest, ModelessOkReturnsAtOnceAndCloseMsgFormsClosesIt) {
    MsgOutModule::MsgOk(QStringLiteral("［example］受信エラーです"), 3, 15, MsgMode::kModeless);
    // Counts only visible boxes, as a closed one may still be among the top-level widgets until
    // its deletion is served.
    auto openBoxes = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (asMsgForm(w) && w->isVisible()) ++n;
        return n;
    };
    EXPECT_EQ(openBoxes(), 1);
    MsgOutModule::CloseMsgForms();
    EXPECT_EQ(openBoxes(), 0);
    EventWait::pumpFor(20);  // lets the closed box delete itself
}

TEST_F(MsgFormTest, ButtonRowIsCentredUnderTheText) {
    MsgForm form;
    form.setOptions(MsgOutOptions::YesNo(QStringLiteral("短い"), 1, 1, 2, 0));
    kivotest::OnNextModal([](QWidget* w) {
        auto* f = asMsgForm(w);
        const auto& b = f->MsgButtons();
        ASSERT_EQ(b.size(), 2);
        // QRect::right() is the last pixel inside the button, x + width - 1, so one more is taken
        // off to get the gap of 20.
        EXPECT_EQ(b[1]->x() - b[0]->geometry().right() - 1, 20);
        const int rowLeft = b[0]->x();
        const int rowRight = f->width() - (b[1]->geometry().right() + 1);
        // An odd remainder cannot be halved evenly, so the two sides may differ by one pixel.
        EXPECT_LE(std::abs(rowLeft - rowRight), 1);
        EXPECT_EQ(b[0]->height(), 25);
        f->close();
    });
    form.CStart();
}

// A message wider or taller than the screen: the box, in its frame, fits
// the work area, wrapped between words, inside a path that has no blank, or
// cut with a mark; a message that fits keeps its own width.
TEST_F(MsgFormTest, ALongMessageFitsTheScreen) {
    const QRect work(0, 0, 1280, 800);
    // A fixed work area makes the limits below independent of the screen the test runs on. The
    // empty source at the end takes it away again.
    BaseModule::SetWorkAreaSource([work](const QWidget*) { return work; });
    // The path holds no blank, so wrapping between words alone could not make it fit.
    const QString path = QStringLiteral("/home/family/") + QStringLiteral("とても長いフォルダの名前/").repeated(12) + "mail.eml";
    QStringList many;
    for (int i = 1; i <= 200; ++i) many << QStringLiteral("%1 行目").arg(i);
    struct Case {
        const char* name;
        QString message;
        bool wide;  // as wide as the screen allows
    };
    const Case cases[] = {
        {"the station's waiting mail",
         QStringLiteral("送信できないメールが［送信］で待っています。\r\n\r\n件名：運動会\r\n差出人：taro@example.jp\r\n\r\n"
                        "差出人のアドレス「taro@example.jp」のアカウントが登録されていないため、どのプロバイダーにも送れません。"
                        "メールソフトの差出人のアドレスを、登録したアカウントのアドレス（ユーザー名@ドメイン名）にしてから送り直してください。"),
         true},
        {"a long path", QStringLiteral("メールファイルが見つかりません。\n") + path, true},
        {"two hundred lines", many.join(QLatin1Char('\n')), false},
        {"a short one", QStringLiteral("短い"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QRect frame;
        int width = 0;
        kivotest::OnNextModal([&](QWidget* w) {
            // The widget's size leaves out the window manager's frame, so the frame's width and
            // height are added before the box is compared with the work area.
            frame = QRect(w->pos(), w->size() + QSize(MsgBoxLogic::kFrameWidth, MsgBoxLogic::kFrameHeight));
            width = w->width();
            w->close();
        });
        MsgOutModule::MsgOk(c.message, 3, 0, MsgMode::kModal);
        EXPECT_TRUE(work.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        // On this work area a message has 1280 - 50 - 16 = 1214 pixels of room, so a wrapped box
        // should come out wider than 1000. The short lines must stay under 300, even when there
        // are two hundred of them.
        if (c.wide)
            EXPECT_GT(width, 1000) << "wrapped narrower than it needed";
        else
            EXPECT_LT(width, 300);
    }
    BaseModule::SetWorkAreaSource({});
}

}  // namespace

namespace {

// A modeless box told from a dialog that ends right after (as a settings
// dialog's 確定 does) stays until it is read.
TEST_F(MsgFormTest, AModelessBoxOutlivesTheWindowItWasShownOver) {
    auto* dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Turns null when the dialog is really deleted, which WA_DeleteOnClose puts off until after
    // close() has returned.
    const QPointer<QDialog> gone(dialog);
    dialog->show();
    dialog->activateWindow();
    // The dialog must be the active window before the box is shown, or the test would not cover a
    // box shown over it.
    ASSERT_TRUE(EventWait::until([&] { return QApplication::activeWindow() == dialog; }, 5000));
    MsgOutModule::MsgOk(QStringLiteral("ペットを表示できません。"), 3, 0, MsgMode::kModeless);
    dialog->close();
    // The search for the box waits until the dialog is gone, since a box owned by it would be
    // destroyed along with it.
    ASSERT_TRUE(EventWait::until([&] { return gone.isNull(); }, 5000));
    QWidget* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (asMsgForm(w) && w->isVisible()) box = w;
    ASSERT_NE(box, nullptr) << "the box went with the dialog";
    MsgOutModule::CloseMsgForms();
    EventWait::pumpFor(20);  // lets the closed box delete itself
}

// A modal box over a modeless one: closing the modeless box leaves the
// question open and answerable.
TEST_F(MsgFormTest, ModalBoxOverAModelessOneSurvivesItsClosing) {
    MsgOutModule::MsgOk(QStringLiteral("送信エラーです"), 3, 0, MsgMode::kModeless);
    QWidget* modeless = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (asMsgForm(w) && w->isVisible()) modeless = w;
    ASSERT_NE(modeless, nullptr);
    // Makes the modeless box the active window, so that the question opens over it.
    modeless->activateWindow();
    QApplication::setActiveWindow(modeless);
    kivotest::OnNextModal([modeless](QWidget* w) {
        modeless->close();
        // Serves events so that the closed box is deleted while the question is still open, before
        // the key is sent.
        EventWait::pumpFor(20);
        kivotest::PressKey(w, Qt::Key_Y);
    });
    // The default is button 2, No, with the value 7. A result of 6 therefore shows that the Y key
    // was heard.
    EXPECT_EQ(MsgOutModule::MsgYesNo(QStringLiteral("?"), 2, 1, 2, 0), 6);
}

}  // namespace

// The real composer on a desktop, given text as a family member gives it
// besides typing: a paste from another program (a line, a long letter),
// Enter out of the sender box, a size chosen on the tool bar; what goes out
// is what was given, nothing more.
#include "composer/shell/composer_texts.h"
#include "foundation/settings/settings_store.h"
#include "platform/x11_clipboard_offer.h"
#include "tests/composer/desk/composer_desk_edits.h"
#include "tests/composer/desk/long_letter.h"

#include <QRegularExpression>

namespace {

using namespace composertest;

class ComposerDeskInput : public ComposerDeskEdits {
protected:
    // The mode the next compose window starts in (1 HTML, 0 plain text), as
    // the composer keeps the last one used.
    static bool startInMode(int html) {
        return SettingsStore::SaveNumberSetting(ComposerTexts::kApp, ComposerTexts::kShellSection,
                                                ComposerTexts::kKeyHtmlComposeMode, html);
    }
    // A new mail to 花子 from 太郎, its window as open() gives it.
    xcb_window_t openNewMail(int html) {
        if (!startInMode(html)) return 0;
        CompanionRecord record;
        record.ToText = QStringLiteral("hanako@example.org");
        record.OptionText = QStringLiteral("letter");
        record.SenderAddress = kTaro;
        return open(record, QStringLiteral("新規作成"));
    }
    // Another program offers the text on the clipboard and Ctrl+V pastes it
    // into the focused window; true once the window took it and shows it.
    bool paste(xcb_window_t window, const QString& text) {
        X11ClipboardOffer offer;
        if (!offer.offer(text)) return false;
        const QImage before = screen().shownPart(window);
        if (!screen().key(XK_v, {XK_Control_L})) return false;
        const bool taken = offer.waitTaken(120000);
        // A second ask for it (its kinds, its text again) is answered too.
        offer.waitLost(3000);
        offer.withdraw(0);
        return taken && desk.waitTyped(window, before, 120000);
    }
    // The tool bar's font boxes: the white boxes in its row (the row above
    // the first field that holds two of them), the name's and the size's.
    QList<QRect> fontBoxes(xcb_window_t window) {
        const QImage image = shot(window);
        const Boxes found = boxes(window);
        if (image.isNull() || found.fields.isEmpty()) return {};
        for (int y = 0; y < found.fields.first().top() - 8; ++y) {
            QList<QRect> runs;
            for (int x = 0; x < image.width();) {
                if (!White(image.pixel(x, y))) {
                    ++x;
                    continue;
                }
                const int left = x;
                while (x < image.width() && White(image.pixel(x, y))) ++x;
                if (x - left >= 24) runs << QRect(left, y, x - left, 1);
            }
            if (runs.size() == 2) return runs;
        }
        return {};
    }
};

// A line pasted into a new mail, at once or after a click into the editor,
// in either mode, takes the place of the empty line's blank: the mail
// begins with it.
TEST_F(ComposerDeskInput, APastedFirstLineBeginsTheMail) {
    struct Case {
        const char* name;
        int html;
        bool click;
    };
    for (const Case c : {Case{"HTML, at once", 1, false}, Case{"HTML, clicked first", 1, true},
                         Case{"plain text, clicked first", 0, true}}) {
        SCOPED_TRACE(c.name);
        const xcb_window_t window = openNewMail(c.html);
        ASSERT_NE(window, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
        if (c.click) {
            ASSERT_TRUE(clickEditor(window));
        }
        ASSERT_TRUE(paste(window, QStringLiteral("Lunch at noon.")));
        ASSERT_TRUE(menu('f', 'g')) << "ﾌｧｲﾙ → 送信";
        const auto mail = written(MailBoxes::kSend);
        ASSERT_TRUE(mail);
        EXPECT_EQ(mail->text.section(QStringLiteral("\r\n"), 0, 0).toStdString(), "Lunch at noon.");
        ASSERT_TRUE(waitComposerEnded());
    }
}

// A letter of 54,019 characters (about 100 KB) pasted into a plain-text
// mail, on its empty line, inside a line of text or over a part of it
// selected, shows whole, the caret after it, and goes out as it was pasted
// with what was typed after it, the line's text before and after it kept
// (its blanks too, and "<", "&" as text).
TEST_F(ComposerDeskInput, ALongLetterPastedIntoPlainTextGoesOutWhole) {
    const QString letter = LongLetter(54019);
    struct Case {
        const char* name;
        QString before;    // typed first
        QString selected;  // typed next, then selected with Shift+Left
        QString after;     // typed last, the caret then moved back before it
        QString pasted;
    };
    const QString markup = QStringLiteral("\n  <b>&amp;</b> \n") + letter + QStringLiteral(" ");
    const Case cases[] = {
        {"on the new mail's empty line", {}, {}, {}, letter},
        {"inside a line of text", QStringLiteral("Dear Hanako & <Jiro>, "), {}, QStringLiteral(" see you."), markup},
        {"over a part of a line selected", QStringLiteral("Dear Hanako,"), QStringLiteral(" (gone) "),
         QStringLiteral("see you."), QStringLiteral(" ") + letter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const xcb_window_t window = openNewMail(0);
        ASSERT_NE(window, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
        if (!c.before.isEmpty()) {
            ASSERT_TRUE(typeInEditor(window, c.before + c.selected + c.after));
            for (qsizetype i = 0; i < c.after.size(); ++i) ASSERT_TRUE(screen().key(XK_Left));
            for (qsizetype i = 0; i < c.selected.size(); ++i) ASSERT_TRUE(screen().key(XK_Left, {XK_Shift_L}));
        }
        ASSERT_TRUE(paste(window, c.pasted)) << "the letter shows";
        ASSERT_TRUE(waitCaret(window)) << "a caret after it";
        const QImage before = screen().shownPart(window);
        ASSERT_TRUE(type(QStringLiteral("Taro")));
        ASSERT_TRUE(desk.waitTyped(window, before, 120000));
        kivotest::KeepShot(shot(window), QStringLiteral("compose-long-paste-%1.png").arg(&c - cases));
        ASSERT_TRUE(menu('f', 'g')) << "ﾌｧｲﾙ → 送信";
        const auto mail = written(MailBoxes::kSend);
        ASSERT_TRUE(mail);
        // Line for line, an empty line's blank aside (the editor's empty line
        // holds one).
        const QStringList expected = (c.before + c.pasted + QStringLiteral("Taro") + c.after).split(u'\n');
        QStringList lines = mail->text.split(QStringLiteral("\r\n"));
        for (QString& line : lines)
            if (line == QLatin1String(" ")) line.clear();
        while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        EXPECT_EQ(lines.size(), expected.size());
        const auto differs = std::mismatch(lines.begin(), lines.end(), expected.begin(), expected.end());
        EXPECT_TRUE(differs.first == lines.end() && differs.second == expected.end())
            << "line " << (differs.first - lines.begin()) << ": "
            << (differs.first == lines.end() ? std::string("(none)") : differs.first->toStdString()) << " | wanted "
            << (differs.second == expected.end() ? std::string("(none)") : differs.second->toStdString());
        ASSERT_TRUE(waitComposerEnded());
    }
}

// Enter in the sender box goes on to the body and writes nothing there: in
// the composer's first window, with the body clicked before or not, and in
// the next one, which takes the page made ready for it.
TEST_F(ComposerDeskInput, EnterInTheSenderBoxWritesNothingInTheBody) {
    const xcb_window_t first = openNewMail(1);
    ASSERT_NE(first, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
    CompanionRecord record;
    record.ToText = QStringLiteral("jiro@example.com");
    record.OptionText = QStringLiteral("second");
    record.SenderAddress = kTaro;
    ASSERT_TRUE(request(record));
    const xcb_window_t second = desk.waitOtherWindow(QStringLiteral("新規作成"), {first});
    ASSERT_NE(second, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
    struct Case {
        const char* name;
        xcb_window_t window;
        bool clicked;
    };
    for (const Case c : {Case{"the next window", second, false}, Case{"the first window, its body clicked", first, true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(focus(c.window));
        ASSERT_TRUE(waitCaret(c.window));
        if (c.clicked) {
            ASSERT_TRUE(clickEditor(c.window));
        }
        ASSERT_TRUE(clickField(c.window, 3));
        ASSERT_TRUE(screen().key(XK_Return));
        ASSERT_TRUE(waitCaret(c.window)) << "Enter in the sender box goes on to the body";
        ASSERT_TRUE(type(QStringLiteral("hello.")));
        ASSERT_TRUE(menu('f', 'g')) << "ﾌｧｲﾙ → 送信";
        const auto mail = written(MailBoxes::kSend);
        ASSERT_TRUE(mail);
        EXPECT_EQ(mail->text.section(QStringLiteral("\r\n"), 0, 0).toStdString(), "hello.");
    }
    ASSERT_TRUE(waitComposerEnded());
}

// A size chosen in the tool bar's size box with nothing selected: the keys
// typed next go into the mail, in that size.
TEST_F(ComposerDeskInput, LettersTypedAfterASizeChosenOnTheToolBarGoIntoTheMail) {
    const xcb_window_t window = openNewMail(1);
    ASSERT_NE(window, 0u) << "the screen has: " << screen().titles().join(" | ").toStdString();
    ASSERT_TRUE(type(QStringLiteral("small ")));
    const QList<QRect> fonts = fontBoxes(window);
    ASSERT_EQ(fonts.size(), 2) << "the font name and size boxes";
    const QSet<xcb_window_t> before = screen().popups();
    ASSERT_TRUE(click(window, fonts[1].center()));
    const xcb_window_t list = screen().waitForPopup(before);
    ASSERT_NE(list, 0u) << "the size box's list opened";
    // 12 is chosen: two down is 18.
    ASSERT_TRUE(screen().menuKey(list, XK_Down));
    ASSERT_TRUE(screen().menuKey(list, XK_Down));
    ASSERT_TRUE(screen().key(XK_Return));
    ASSERT_TRUE(EventWait::until([&] { return !screen().popups().contains(list); }, 30000));
    const QImage shown = screen().shownPart(window);
    ASSERT_TRUE(type(QStringLiteral("big")));
    ASSERT_TRUE(desk.waitTyped(window, shown)) << "the letters show";
    kivotest::KeepShot(shot(window), QStringLiteral("compose-size-chosen.png"));
    ASSERT_TRUE(menu('f', 'g')) << "ﾌｧｲﾙ → 送信";
    const auto mail = written(MailBoxes::kSend);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->text.section(QStringLiteral("\r\n"), 0, 0).toStdString(), "small big");
    EXPECT_TRUE(mail->html.contains(QRegularExpression(QStringLiteral("<font [^>]*size=\"5\"[^>]*>big</font>"))))
        << mail->html.toStdString();
    ASSERT_TRUE(waitComposerEnded());
}

}  // namespace

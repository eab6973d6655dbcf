/*
 * Checks the search for a window by part of its title, on a window list given by the test.
 * WindowTitleFind takes a start window and a text, returns the title it found, and writes that
 * window's handle over the start handle, or 0 when nothing fits. The fixture installs the list as
 * the window source and removes it after each test, because the source is shared by the whole
 * process.
 */
#include "maillib/headers/window_title_find.h"
#include "platform/x11_windows.h"

#include <gtest/gtest.h>

namespace {

using MailBaseModule::WindowTitleFind;
using X11Windows::TopWindow;

class WindowTitles : public ::testing::Test {
protected:
    void TearDown() override { X11Windows::SetWindowSource(std::nullopt); }
    // Topmost first; handle 99 exists without being listed (a hidden window).
    void install(std::vector<TopWindow> windows) {
        // The list is copied into the callback, which is called after install has returned.
        X11Windows::SetWindowSource([windows] {
            X11Windows::WindowList list;
            list.windows = windows;
            list.exists = [](quint64 handle) { return handle == 99; };
            return list;
        });
    }
};

TEST_F(WindowTitles, WalksBelowTheOwnerThenAboveTheWindow) {
    install({
        {1, 0, QStringLiteral("Becky! Ver.2 - top"), true},
        {2, 0, QStringLiteral("Hidden Becky!"), false},
        {3, 0, QStringLiteral("  Outlook Express  "), true},
        {4, 5, QStringLiteral("dialog"), true},  // owned by 5
        {5, 0, QStringLiteral("Outlook Express main"), true},
        {6, 0, QStringLiteral("AL-Mail32"), true},
        {7, 0, QString(), true},
    });
    // An owner sends the search below that owner first, and the owner itself is passed over: from
    // 4, "OUTLOOK" gives 3 and not 5. Window 7 has an empty title, which every text contains, so
    // it must not count as a match when the walk starts at the bottom for 99.
    struct Case {
        quint64 window;
        const char* part;
        quint64 found;
        const char* title;
    } cases[] = {
        {4, "al-mail", 6, "AL-Mail32"},               // below the owner
        {4, "OUTLOOK", 3, "Outlook Express"},          // then upward from the window, trimmed
        {6, "outlook", 5, "Outlook Express main"},     // no owner: upward from the window
        {6, "Becky!", 1, "Becky! Ver.2 - top"},        // the invisible one is passed over
        {3, "AL-Mail", 0, ""},                          // below and no owner: not found
        {99, "AL-Mail", 6, "AL-Mail32"},               // a hidden window: everything lies above it
        {99, "Outlook Express main window", 5, "Outlook Express main"},  // title contained in the part
        {42, "Outlook", 0, ""},                         // no such window
        {0, "Outlook", 0, ""},
    };
    for (const Case& c : cases) {
        // The call overwrites its argument, so the case's own handle is kept for the messages.
        quint64 window = c.window;
        EXPECT_EQ(WindowTitleFind(window, QString::fromLatin1(c.part)), QString::fromLatin1(c.title))
            << c.window << " " << c.part;
        EXPECT_EQ(window, c.found) << c.window << " " << c.part;
    }
}

TEST_F(WindowTitles, TitlesAreCutAt127BytesAndAtNul) {
    install({
        {1, 0, QString(200, u'あ'), true},
        {2, 0, QStringLiteral("Becky!") + QChar(0) + QStringLiteral("after the nul"), true},
        {3, 0, QStringLiteral("start"), true},
    });
    quint64 window = 3;
    EXPECT_EQ(WindowTitleFind(window, QStringLiteral("after")), QString());
    window = 3;
    EXPECT_EQ(WindowTitleFind(window, QStringLiteral("becky")), QStringLiteral("Becky!"));
    window = 3;
    // Each of these characters counts as two bytes: 63 make 126, and a 64th would pass 127, so no
    // half character is left at the cut.
    EXPECT_EQ(WindowTitleFind(window, QStringLiteral("あ")), QString(63, u'あ'));
    EXPECT_EQ(window, 1u);
}

TEST_F(WindowTitles, NoDisplayFindsNothing) {
    // Without a given source the display itself is asked, so DISPLAY must be taken away too, and
    // put back for later tests.
    X11Windows::SetWindowSource(std::nullopt);
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    quint64 window = 1;
    EXPECT_EQ(WindowTitleFind(window, QStringLiteral("x")), QString());
    EXPECT_EQ(window, 0u);
    if (!display.isEmpty()) qputenv("DISPLAY", display);
}

}  // namespace

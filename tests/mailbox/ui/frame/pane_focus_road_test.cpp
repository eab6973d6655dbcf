// The real KivoMail on a desktop: the family points at a pane of the
// mailbox window and types; the keys reach that pane, not the one that had
// the focus. The header, the text, the source and the HTML view of a mail
// with an attachment, its attachment list, and the account list's users.
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table_registry.h"
#include "tests/mailbox/settings/settings_station.h"
#include "tests/mailbox/ui/frame/mailbox_desk.h"

#include <utility>

namespace {

using kivotest::kRoadWaitMs;

const QByteArray kMailWithAll =
    "From: mother@example.org\r\nTo: taro@example.jp\r\nSubject: focus\r\nMIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"mix\"\r\n\r\n"
    "--mix\r\nContent-Type: multipart/alternative; boundary=\"alt\"\r\n\r\n"
    "--alt\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n"
    "The text of the mail, for the text pane.\r\nIts second line.\r\n"
    "--alt\r\nContent-Type: text/html; charset=us-ascii\r\n\r\n"
    "<html><body><p>The page of the mail, for the HTML pane.</p><p>Its second paragraph.</p></body></html>\r\n"
    "--alt--\r\n"
    "--mix\r\nContent-Type: text/plain; name=\"memo.txt\"\r\nContent-Disposition: attachment; filename=\"memo.txt\"\r\n\r\n"
    "memo\r\n--mix--\r\n";

class PaneFocusRoad : public kivotest::MailboxDesk {
protected:
    void SetUp() override {
        MailboxDesk::SetUp();
        if (IsSkipped()) return;
        // The web engine draws without a GPU on the test's display.
        webFlags.set(QStringLiteral("--disable-gpu --disable-gpu-compositing"));
        ReceiveBox({{QStringLiteral("focus1"), QStringLiteral("お知らせ"), QStringLiteral("2026/12/04 10:00:00"),
                     kMailWithAll}});
        // Two users of the account, for the account list's sub list.
        MailFolderSet(folder.path());
        Table users;
        AllDEF::SetTableColumns(TableKinds::kUser, users);
        kivotest::AddUserRow(users, QStringLiteral("はなこ"), "hanako@example.jp", "0001", "0002");
        kivotest::AddUserRow(users, QStringLiteral("ゆうた"), "yuta@example.jp", "0001", "0003");
        ASSERT_TRUE(LVBaseModule::SaveTableFile(users, TableFileName(MailBoxes::kUsers), 1, -1));
    }

    // The panes under the main list as the screen shows them (window
    // coordinates), top down: the runs of the panes' white down the right
    // edge, the rows of the list above left out.
    QList<QRect> LowerPanes() {
        constexpr int kLeast = 10;
        const QImage shot = screen->pixels(window);
        const int x = window.width() - 20;
        QList<QRect> panes;
        int first = -1;
        for (int y = window.height() * 45 / 100; y <= window.height(); ++y) {
            const QColor c = y < window.height() ? shot.pixelColor(x, y) : QColor(Qt::black);
            const bool white = c.red() >= 240 && c.green() >= 240 && c.blue() >= 240;
            if (white && first < 0) first = y;
            if (white || first < 0) continue;
            if (y - first >= kLeast) panes << QRect(window.width() / 3, first, window.width() * 2 / 3 - 24, y - first);
            first = -1;
        }
        return panes;
    }
    // The screen's pixels of the selection's colour in the area.
    int SelectionPixels(const QRect& area) { return SelectionSeen(area).first; }
    // Those pixels' count and the middle of their heights in the area (-1
    // for none).
    std::pair<int, int> SelectionSeen(const QRect& area) {
        const QImage shot = screen->pixels(area.translated(window.topLeft()));
        int n = 0;
        qint64 heights = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (Selection(shot.pixelColor(x, y))) {
                    ++n;
                    heights += y;
                }
        return {n, n > 0 ? int(heights / n) : -1};
    }
    // The pointer moved over the pane, a key typed: the pane shows more of
    // the selection's colour (it selected), and the main list still
    // highlights its row alone (the key did not go there). The key selects
    // as often as it is typed, so it is typed again until it shows: a page
    // takes its first keys only once its engine has the focus too.
    bool KeyReaches(const QString& pane, const QRect& area, quint32 keysym, std::initializer_list<quint32> modifiers,
                    int listRow) {
        constexpr int kAgainMs = 1000;
        const int before = SelectionPixels(area);
        screen->movePointer(window.topLeft() + area.center());
        const bool reached = EventWait::until(
            [&] {
                return screen->key(keysym, modifiers) &&
                       EventWait::until([&] { return SelectionPixels(area) > before; }, kAgainMs);
            },
            kRoadWaitMs);
        if (!reached) {
            ADD_FAILURE() << "the key did not reach the " << pane.toStdString();
            kivotest::KeepShot(screen->pixels(screen->whole()), QStringLiteral("pane-focus-road.png"));
            return false;
        }
        return Highlighted(listRow);
    }
    // A click on a tool bar button, at the middle of its place.
    void ClickTool(const QRect& button) { screen->click(window.topLeft() + button.center()); }

    kivotest::ScopedEnvironment webFlags{"QTWEBENGINE_CHROMIUM_FLAGS"};
};

// The tool bar's three view buttons (text, source, HTML): of what changed
// in the tool bar when a mail was first shown (the text button goes down,
// the other two come alive; the start may have changed other pictures
// meanwhile), the three places side by side at even steps.
QList<QRect> ViewButtons(const QImage& before, const QImage& after) {
    constexpr int kGap = 3, kSlack = 3;
    const int top = before.height() * 35 / 1000, bottom = before.height() * 75 / 1000;
    QList<QRect> changed;
    for (int x = 0; x < before.width(); ++x) {
        bool differs = false;
        for (int y = top; y <= bottom && !differs; ++y) differs = before.pixel(x, y) != after.pixel(x, y);
        if (!differs) continue;
        if (!changed.isEmpty() && x - changed.last().right() <= kGap) changed.last().setRight(x);
        else changed << QRect(x, top, 1, bottom - top + 1);
    }
    for (int i = 0; i + 2 < changed.size(); ++i) {
        const int first = changed[i + 1].center().x() - changed[i].center().x();
        const int second = changed[i + 2].center().x() - changed[i + 1].center().x();
        if (std::abs(first - second) <= kSlack && first < bottom - top + 2 * kSlack + 10)
            return changed.mid(i, 3);
    }
    return {};
}

TEST_F(PaneFocusRoad, KeysTypedAfterPointingAtAPaneReachIt) {
    ASSERT_TRUE(StartOnTheDesk());
    const QImage unshown = screen->pixels(window);
    // The mail picked in the list, which the pointer gave the keys, and
    // clicked: its header, text and attachment shown.
    PointAtList();
    ASSERT_TRUE(screen->key(XK_Home));
    int picked = -1;
    ASSERT_TRUE(EventWait::until([&] { return (picked = HighlightedRow()) > 0; }, kRoadWaitMs)) << "no mail picked";
    // The fill highlighted row 1 with its mail not shown: a click on it shows it.
    ClickRowAt(picked);
    QList<QRect> panes;
    ASSERT_TRUE(EventWait::until([&] { return (panes = LowerPanes()).size() >= 3; }, kRoadWaitMs))
        << "the header, text and attachment panes are not shown";
    const QRect header = panes[0], text = panes[1];
    const QRect attachments = panes[2].united(panes.last());
    QList<QRect> buttons;
    if (!EventWait::until([&] { return !(buttons = ViewButtons(unshown, screen->pixels(window))).isEmpty(); },
                          kRoadWaitMs)) {
        kivotest::KeepShot(unshown, QStringLiteral("pane-focus-unshown.png"));
        kivotest::KeepShot(screen->pixels(window), QStringLiteral("pane-focus-shown.png"));
        FAIL() << "the view buttons are not found";
    }

    EXPECT_TRUE(KeyReaches(QStringLiteral("header"), header, XK_a, {XK_Control_L}, picked));
    EXPECT_TRUE(KeyReaches(QStringLiteral("text"), text, XK_a, {XK_Control_L}, picked));
    EXPECT_TRUE(KeyReaches(QStringLiteral("attachments"), attachments, XK_Down, {}, picked));

    // The source, then the HTML page in the body's place.
    QImage shown = screen->pixels(text.translated(window.topLeft()));
    ClickTool(buttons[1]);
    ASSERT_TRUE(screen->waitForChange(text.translated(window.topLeft()), shown)) << "no source shown";
    EXPECT_TRUE(KeyReaches(QStringLiteral("source"), text, XK_a, {XK_Control_L}, picked));
    shown = screen->pixels(text.translated(window.topLeft()));
    ClickTool(buttons[2]);
    ASSERT_TRUE(screen->waitForChange(text.translated(window.topLeft()), shown)) << "no page shown";
    // The page stands right under the header, without the attachments: one
    // run of white from the header down.
    ASSERT_TRUE(EventWait::until(
        [&] { return (panes = LowerPanes()).size() == 1 && panes[0].bottom() > attachments.top(); }, kRoadWaitMs))
        << "the HTML view still shows the attachments";
    const QRect page(text.left(), header.bottom() + 4, text.width(), panes[0].bottom() - header.bottom() - 4);
    EXPECT_TRUE(KeyReaches(QStringLiteral("HTML page"), page, XK_a, {XK_Control_L}, picked));

    // The account list: an account picked, its users in the sub list, the
    // first highlighted; Down there moves the highlight to the second.
    PointAtTree();
    ASSERT_TRUE(TreeStepTo(XK_Down, QStringLiteral("設定"))) << kivotest::MailboxCaption(*screen).toStdString();
    ASSERT_TRUE(screen->key(XK_Right));
    ASSERT_TRUE(TreeStepTo(XK_Down, QStringLiteral("アカウント設定")))
        << kivotest::MailboxCaption(*screen).toStdString();
    PointAtList();
    ASSERT_TRUE(screen->key(XK_Home));
    ASSERT_TRUE(EventWait::until([&] { return (picked = HighlightedRow()) > 0; }, kRoadWaitMs)) << "no account picked";
    ASSERT_TRUE(EventWait::until([&] { return (panes = LowerPanes()).size() == 1; }, kRoadWaitMs))
        << "no sub list";
    const QRect sub = panes[0];
    int first = -1;
    ASSERT_TRUE(EventWait::until([&] { return (first = SelectionSeen(sub).second) >= 0; }, kRoadWaitMs))
        << "the sub list highlights no user";
    screen->movePointer(window.topLeft() + sub.center());
    EXPECT_TRUE(EventWait::until(
        [&] {
            return screen->key(XK_Down) &&
                   EventWait::until([&] { return SelectionSeen(sub).second > first + 5; }, 1000);
        },
        kRoadWaitMs))
        << "the key did not reach the sub list";
    EXPECT_TRUE(Highlighted(picked));
}

// A click on a node gives its list the keys; a walk by the tree's own keys
// leaves them in the tree. The tree walked to アカウント設定 (its list of two
// accounts filled on the way) walks on; アカウント設定 clicked, Down moves the
// list's highlight from the first account to the second and the node stays
// shown; the pointer back over the tree, the keys walk it again.
TEST_F(PaneFocusRoad, AClickOnANodeGivesItsListTheKeysAndTheTreesKeysWalkOn) {
    folder.put(QStringLiteral("acount.ini"),
               kivotest::AccountRowLine({"taro", "127.0.0.1", "127.0.0.1", "example.jp", "pw", "25", "110", "N", "0000", "0001",
                               "", "", "2", "0", "taro", "15", "", ""}) +
                   kivotest::AccountRowLine({"hanako", "127.0.0.1", "127.0.0.1", "example.jp", "pw", "25", "110", "N", "0000",
                                   "0002", "", "", "2", "0", "hanako", "15", "", ""}));
    ASSERT_TRUE(StartOnTheDesk());
    const QString accounts = QStringLiteral("アカウント設定");
    const auto accountsShown = [&] {
        const QString caption = kivotest::MailboxCaption(*screen);
        return kivotest::CaptionNode(caption) == accounts && caption.endsWith(QStringLiteral(" ： 2］"));
    };
    PointAtTree();
    ASSERT_TRUE(TreeStepTo(XK_Down, QStringLiteral("設定"))) << kivotest::MailboxCaption(*screen).toStdString();
    ASSERT_TRUE(screen->key(XK_Right));
    ASSERT_TRUE(TreeStepTo(XK_Down, accounts)) << kivotest::MailboxCaption(*screen).toStdString();
    ASSERT_TRUE(EventWait::until(accountsShown, kRoadWaitMs)) << kivotest::MailboxCaption(*screen).toStdString();
    // Where the node stands: the tree's one highlighted row, as wide as a
    // node's name at least.
    const QRect tree(window.width() / 100, window.height() / 10, window.width() / 4, window.height() * 4 / 5);
    QPoint node;
    ASSERT_TRUE(EventWait::until([&] { return !(node = HighlightIn(tree, 48)).isNull(); }, kRoadWaitMs))
        << "the tree highlights no node";
    ASSERT_TRUE(TreeStepTo(XK_Up, QStringLiteral("設定"))) << kivotest::MailboxCaption(*screen).toStdString();

    screen->click(node);
    ASSERT_TRUE(EventWait::until(accountsShown, kRoadWaitMs)) << kivotest::MailboxCaption(*screen).toStdString();
    int first = -1;
    ASSERT_TRUE(EventWait::until([&] { return (first = HighlightedRow()) > 0; }, kRoadWaitMs))
        << "the list highlights no account";
    kivotest::KeepShot(screen->pixels(screen->whole()), QStringLiteral("node-clicked.png"));
    ASSERT_TRUE(screen->key(XK_Down));
    EXPECT_TRUE(EventWait::until([&] { return HighlightedRow() > first + 5; }, kRoadWaitMs))
        << "Down did not reach the list; " << kivotest::MailboxCaption(*screen).toStdString();
    EXPECT_TRUE(accountsShown()) << kivotest::MailboxCaption(*screen).toStdString();
    kivotest::KeepShot(screen->pixels(screen->whole()), QStringLiteral("node-clicked-down.png"));

    PointAtTree();
    EXPECT_TRUE(TreeStepTo(XK_Up, QStringLiteral("設定"))) << kivotest::MailboxCaption(*screen).toStdString();
}

}  // namespace

// The real KivoMail on a desktop: a double click on a row opens it in every
// list that opens a row, as the family double-clicks them one after the
// other: a mail of 受信 (the viewer asked), a memo (the composer asked), the
// account, address-book, user and group lists (their dialogs), a mail
// client (its program started), and a user of the account list's sub list.
// The sub list highlights its first user, so ｻﾌﾞﾒﾆｭｰ → 変更 opens that user at
// once, and the account node keeps counting the accounts.
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/user_row.h"
#include "tests/mailbox/settings/settings_station.h"
#include "tests/mailbox/ui/frame/mailbox_desk.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

using kivotest::DeskMail;
using kivotest::kRoadWaitMs;

DeskMail Mail(const QString& msid, const QString& title) {
    return {msid, title, QStringLiteral("2026/12/04 10:00:00"),
            ("From: mother@example.org\r\nTo: taro@example.jp\r\nSubject: " + msid + "\r\n\r\n" + title + "\r\n")
                .toUtf8()};
}

class ListDoubleClickRoad : public kivotest::MailboxDesk {
protected:
    void SetUp() override {
        MailboxDesk::SetUp();
        if (IsSkipped()) return;
        ReceiveBox({Mail(QStringLiteral("open1"), QStringLiteral("お知らせ"))});
        BoxMails(MailBoxes::kMemo, {Mail(QStringLiteral("memo1"), QStringLiteral("買い物"))});
        MailFolderSet(folder.path());
        // Two users of the account (あいこ first by nickname) and a group.
        Table users;
        AllDEF::SetTableColumns(TableKinds::kUser, users);
        kivotest::AddUserRow(users, QStringLiteral("いちろう"), "ichiro@example.jp", "0001", "0003");
        kivotest::AddUserRow(users, QStringLiteral("あいこ"), "aiko@example.jp", "0001", "0002");
        const int group = kivotest::AddUserRow(users, QStringLiteral("家族"), "", "", "0004");
        users.setCell(group, UserRow::kGroupInfo, QStringLiteral("aiko@example.jp,ichiro@example.jp"));
        ASSERT_TRUE(LVBaseModule::SaveTableFile(users, TableFileName(MailBoxes::kUsers), 1, -1));
        Table book;
        AllDEF::SetTableColumns(TableKinds::kAddress, book);
        const int entry = book.addRow(QStringLiteral("おばあちゃん"));
        book.setCell(entry, AddressRow::kUserName, QStringLiteral("grandma@example.org"));
        ASSERT_TRUE(LVBaseModule::SaveTableFile(book, TableFileName(MailBoxes::kAddressBook), 1, -1));
        // A mail client whose program leaves a mark when it starts.
        folder.put(QStringLiteral("client/client.sh"),
                   ("#!/bin/sh\necho started > '" + started() + "'\n").toUtf8());
        ASSERT_TRUE(QFile::setPermissions(folder.file(QStringLiteral("client/client.sh")),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        Table clients;
        AllDEF::SetTableColumns(TableKinds::kMailer, clients);
        const int client = clients.addRow(QStringLiteral("家族メーラー"));
        clients.setCell(client, MailerRow::kFolder, folder.file(QStringLiteral("client/")));
        clients.setCell(client, MailerRow::kExeName, QStringLiteral("client.sh"));
        clients.setCell(client, MailerRow::kMailerType, QStringLiteral("0"));
        clients.setCell(client, MailerRow::kMailerId, QStringLiteral("1"));
        ASSERT_TRUE(LVBaseModule::SaveTableFile(clients, TableFileName(MailBoxes::kMailers), 1, -1));
    }

    QString started() const { return folder.file(QStringLiteral("client/started")); }

    // The main list's rows (right of the tree and its highlighted node,
    // above the panes) and the sub list's (under the main list).
    QRect MainRows() const {
        return QRect(window.width() * 8 / 25, window.height() / 8, window.width() * 16 / 25, window.height() * 13 / 40);
    }
    QRect SubRows() const {
        return QRect(window.width() * 8 / 25, window.height() / 2, window.width() * 16 / 25, window.height() * 2 / 5);
    }
    // Waits for the list's one highlighted row: where it stands, null when
    // none came.
    QPoint HighlightedIn(const QRect& part) {
        QPoint at;
        EventWait::until([&] { return !(at = HighlightIn(part)).isNull(); }, kRoadWaitMs);
        if (at.isNull()) kivotest::KeepShot(screen->pixels(screen->whole()), QStringLiteral("double-click-road.png"));
        return at;
    }
    // Two clicks at once at the point: a double click.
    void DoubleClick(QPoint at) {
        screen->click(at);
        screen->click(at);
        lastClick_ = at;
        sinceClick_.start();
    }
    // Asks until what it asks for comes, as the family asks again: the
    // station drops a command given while other work holds its token.
    bool AskedUntil(const std::function<void()>& ask, const std::function<bool()>& came) {
        constexpr int kAgainMs = 8000;
        return EventWait::until(
            [&] {
                ask();
                return EventWait::until(came, kAgainMs);
            },
            kRoadWaitMs);
    }
    // The dialog of that title, asked for until a window of it is made,
    // comes and is drawn; Esc closes it again.
    bool DialogOpensAndCloses(const std::function<void()>& ask, const QString& title) {
        xcb_window_t dialog = 0;
        if (!AskedUntil(ask, [&] { return screen->find(title, false) != 0; }) ||
            !EventWait::until([&] { return (dialog = screen->find(title)) != 0; }, kRoadWaitMs)) {
            ADD_FAILURE() << title.toStdString() << " did not open; the screen has: "
                          << screen->titles().join(" | ").toStdString();
            return false;
        }
        if (screen->shownPlace(dialog).isEmpty() || !screen->activate(dialog) || !screen->key(XK_Escape)) {
            ADD_FAILURE() << title.toStdString() << " is not drawn or takes no keys";
            return false;
        }
        return EventWait::until([&] { return screen->find(title, false) == 0; }, kRoadWaitMs) &&
               EventWait::until([&] { return screen->hasFocus(mailbox); }, kRoadWaitMs);
    }
    // The tree walked to the node, the pointer then over the list.
    bool Open(const QString& node) {
        PointAtTree();
        const bool shown = TreeStepTo(XK_Down, node);
        PointAtList();
        if (!shown) ADD_FAILURE() << node.toStdString() << " not reached: " << kivotest::MailboxCaption(*screen).toStdString();
        return shown;
    }

    kivotest::CompanionSlot viewer{SlotMailH};
    kivotest::CompanionSlot composer{SlotMailS};
};

TEST_F(ListDoubleClickRoad, ADoubleClickOpensTheRowOfEveryList) {
    ASSERT_TRUE(viewer.held());
    ASSERT_TRUE(composer.held());
    ASSERT_TRUE(StartOnTheDesk());
    const auto asks = [](const kivotest::CompanionSlot& slot, const char* command, const char* msid) {
        return [&slot, command, msid] {
            return slot.asked(QString::fromLatin1(command)).join(u' ').contains(QString::fromLatin1(msid));
        };
    };

    // 受信: the mail goes to the viewer.
    QPoint row = HighlightedIn(MainRows());
    ASSERT_FALSE(row.isNull()) << "受信 highlights no row";
    EXPECT_TRUE(AskedUntil([&] { DoubleClick(row); }, asks(viewer, "Mail", "open1")))
        << "the viewer was asked: " << viewer.asked(QStringLiteral("Mail")).join(u' ').toStdString();

    // メモ帳: the memo goes to the composer to be written on.
    ASSERT_TRUE(Open(QStringLiteral("メモ帳")));
    row = HighlightedIn(MainRows());
    ASSERT_FALSE(row.isNull()) << "メモ帳 highlights no row";
    EXPECT_TRUE(AskedUntil([&] { DoubleClick(row); }, asks(composer, "Send", "memo1")))
        << "the composer was asked: " << composer.asked(QStringLiteral("Send")).join(u' ').toStdString();

    // アカウント設定: the account's dialog; its users below, the first
    // highlighted: ｻﾌﾞﾒﾆｭｰ → 変更 opens that user and leaves the node's count
    // of one account; a double click there opens the user too.
    PointAtTree();
    ASSERT_TRUE(TreeStepTo(XK_Down, QStringLiteral("設定"))) << kivotest::MailboxCaption(*screen).toStdString();
    ASSERT_TRUE(screen->key(XK_Right));
    ASSERT_TRUE(Open(QStringLiteral("アカウント設定")));
    const QString oneAccount = QStringLiteral(" ： 1］");
    ASSERT_TRUE(EventWait::until([&] { return kivotest::MailboxCaption(*screen).endsWith(oneAccount); }, kRoadWaitMs))
        << kivotest::MailboxCaption(*screen).toStdString();
    row = HighlightedIn(MainRows());
    ASSERT_FALSE(row.isNull()) << "アカウント設定 highlights no row";
    EXPECT_TRUE(DialogOpensAndCloses([&] { DoubleClick(row); }, QStringLiteral("アカウント登録変更画面")));
    const QPoint user = HighlightedIn(SubRows());
    ASSERT_FALSE(user.isNull()) << "the sub list highlights no user";
    kivotest::KeepShot(screen->pixels(screen->whole()), QStringLiteral("sub-list-first-user.png"));
    const auto subMenuChange = [&] {
        const xcb_window_t subMenu = screen->openMenu(mailbox, XK_n, {XK_Alt_L});
        if (subMenu != 0) screen->menuKey(subMenu, XK_e);
    };
    EXPECT_TRUE(DialogOpensAndCloses(subMenuChange, QStringLiteral("ユーザー登録変更画面")));
    EXPECT_TRUE(kivotest::MailboxCaption(*screen).endsWith(oneAccount)) << kivotest::MailboxCaption(*screen).toStdString();
    EXPECT_TRUE(DialogOpensAndCloses([&] { DoubleClick(user); }, QStringLiteral("ユーザー登録変更画面")));

    // The address book, the users (あいこ first) and the groups: their dialogs.
    struct Dialog {
        const char16_t* node;
        const char16_t* title;
    } const dialogs[] = {{u"アドレス帳設定", u"アドレス帳["},
                         {u"ユーザー設定", u"ユーザー登録変更画面"},
                         {u"グループ設定", u"グループ情報編集"}};
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(QString::fromUtf16(d.node).toStdString());
        ASSERT_TRUE(Open(QString::fromUtf16(d.node)));
        row = HighlightedIn(MainRows());
        ASSERT_FALSE(row.isNull()) << "no row highlighted";
        EXPECT_TRUE(DialogOpensAndCloses([&] { DoubleClick(row); }, QString::fromUtf16(d.title)));
    }

    // メーラー設定: the mail client starts.
    ASSERT_TRUE(Open(QStringLiteral("メーラー設定")));
    row = HighlightedIn(MainRows());
    ASSERT_FALSE(row.isNull()) << "メーラー設定 highlights no row";
    EXPECT_TRUE(AskedUntil([&] { DoubleClick(row); }, [&] { return QFile::exists(started()); }))
        << "the mail client did not start; KivoMail said: " << station.standardError().toStdString();
}

}  // namespace

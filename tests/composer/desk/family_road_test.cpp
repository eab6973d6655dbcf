// A family member writes mail on a desktop with the real programs: KivoMail
// with its KivoSock, the composer, the viewer, Dovecot as the provider and
// aiosmtpd as the provider's SMTP server, on an X display with openbox. Two
// mails come in from Dovecot; the member writes a new mail (forgetting the
// address first), a reply, a reply to all, a forward of a plain and of an
// HTML mail, and a mail from a mailto link, and sends them; every one
// reaches the provider with the right From, To, Cc, Subject and body, as
// Python's email package reads them. A forward left with only the answered
// mail copied in is kept when the station ends through ﾌｧｲﾙ → 終了, and is
// listed in メモ帳 after the next start. A forward arrives with the block of
// the original's header summary in its text, and in its HTML when the
// original had HTML. Every mail reads as ISO-2022-JP in glibc's iconv; the
// summary's half-width ﾀｲﾄﾙ arrives in its full-width form.
#include "foundation/channel/companion_record.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/html/html_charset.h"
#include "maillib/html/html_still.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/composer/desk/composer_desk.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/loopback_port.h"
#include "tests/support/outside_tool.h"
#include "tests/support/smtp_road_peer.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <X11/keysym.h>

#include <csignal>
#include <cstdio>

namespace {

using namespace composertest;
namespace S = ProxySettings;

// The family's hand on the channel, as the pop-up opens a mail in the viewer
// and asks for a receive run.
constexpr int kHandSlot = 6;

const QString kWeekend = QStringLiteral("週末の予定");
const QString kNews = QStringLiteral("新商品のご案内");

const QByteArray kPlainMail =
    "From: Mother <mother@example.org>\r\nTo: taro@example.jp\r\nCc: jiro@example.com\r\n"
    "Subject: =?UTF-8?B?6YCx5pyr44Gu5LqI5a6a?=\r\nMessage-ID: <weekend.1@example.org>\r\n"
    "Date: Sat, 12 Dec 2026 09:00:00 +0900\r\nMIME-Version: 1.0\r\n"
    "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\nSaturday lunch?\r\n";
const QByteArray kHtmlMail =
    "From: Shop <shop@example.org>\r\nTo: taro@example.jp\r\n"
    "Subject: =?UTF-8?B?5paw5ZWG5ZOB44Gu44GU5qGI5YaF?=\r\nMessage-ID: <news.1@example.org>\r\n"
    "Date: Sat, 12 Dec 2026 10:00:00 +0900\r\nMIME-Version: 1.0\r\n"
    "Content-Type: multipart/alternative; boundary=\"b1\"\r\n\r\n"
    "--b1\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\nNew items\r\n"
    "--b1\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n"
    "<html><body><p>New <b>items</b> in the shop.</p></body></html>\r\n--b1--\r\n";

class ComposerFamilyRoad : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        if (!desk.start(&why)) GTEST_SKIP() << why.toStdString();
        why = kivotest::DovecotServer::unavailableReason();
        if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
        if (HasFailure()) return;
        ASSERT_GT(peer.port(), 0);
        dovecot.addUser(QStringLiteral("taro"), QStringLiteral("secret"));
        for (const QByteArray& mail : providerMails()) dovecot.addMail(QStringLiteral("taro"), mail);
        ASSERT_TRUE(dovecot.start());
        const QStringList cells = {"taro", "127.0.0.1", "127.0.0.1", "example.jp", "secret",
                                   QString::number(peer.port()), QString::number(dovecot.port()), "", "0000", "0001",
                                   QStringLiteral("太郎"), "", "2", "0", "", "15", "", ""};
        QStringList quoted;
        for (const QString& c : cells) quoted << u'"' + c + u'"';
        folder.put(QStringLiteral("acount.ini"), Cp932::encode(quoted.join(u',') + QStringLiteral("\r\n")));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSmtpPort, QString::number(kivotest::FreeLoopbackPort()));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(kivotest::FreeLoopbackPort()));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kProgramState, "0");
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kMailboxShown, "1");
        timeout.set(QStringLiteral("5000"));
        MailFolderSet(folder.path());
    }
    // The mails the provider holds for 太郎.
    virtual QList<QByteArray> providerMails() const { return {kPlainMail, kHtmlMail}; }
    void TearDown() override {
        // A failed road shows where it stood: the screen, and the send box's list.
        if (HasFailure()) {
            kivotest::KeepShot(desk.screen().pixels(desk.screen().whole()), QStringLiteral("family-road.png"));
            QFile index(TableFileName(MailBoxes::kSend));
            if (index.open(QIODevice::ReadOnly))
                std::fprintf(stderr, "送信: %s\n", qPrintable(Cp932::decode(index.readAll())));
        }
        QOR_Module::ChannelClose(kHandSlot);
        if (station) kivotest::EndStationAndEngine(*station);
    }

    // KivoMail with its engine, its mailbox window on the screen.
    xcb_window_t startStation() {
        station = std::make_unique<kivotest::StationProcess>();
        station->keepStandardError();
        if (!station->start(QStringLiteral("KivoMail")) || !kivotest::StationUp()) return 0;
        if (!QOR_Module::ChannelUseSet(kHandSlot, &hand)) return 0;
        return desk.waitWindow(QStringLiteral("詳細表示"));
    }
    bool tell(const QString& line) { return QOR_Module::ChannelDataSet(kHandSlot, line, SlotMain); }
    // The received mails by their subject's start ("" when not stored yet).
    QString receivedMail(const QByteArray& messageId) {
        for (const QString& name : QDir(MailBoxPath(MailBoxes::kReceive)).entryList(QDir::Files)) {
            QFile f(MailBoxPath(MailBoxes::kReceive) + name);
            if (f.open(QIODevice::ReadOnly) && f.read(4096).contains(messageId)) return name;
        }
        return {};
    }
    // Receive runs asked for until the mail of that Message-ID is stored.
    bool receiveUntilStored(const QByteArray& messageId) {
        return EventWait::until(
            [&] {
                if (!receivedMail(messageId).isEmpty()) return true;
                tell(QStringLiteral("Command\tRECV"));
                return EventWait::until([&] { return !receivedMail(messageId).isEmpty(); }, 15000);
            },
            kivotest::kRoadWaitMs);
    }
    // Opens a received mail in the viewer, as a click in the pop-up does.
    xcb_window_t openInViewer(const QString& msid, const QString& subject) {
        tell(QStringLiteral("Tran\tMail\t%1\t0\t\t0\t%2\t\t\t\t0").arg(MailBoxPath(MailBoxes::kReceive) + msid, msid));
        return desk.waitWindow(subject);
    }
    // A compose window of that title besides the known windows, once its
    // editor takes keys.
    xcb_window_t composeWindow(const QString& title, const QList<xcb_window_t>& known) {
        const xcb_window_t window = desk.waitOtherWindow(title, known);
        if (!window || !desk.focus(window) || !desk.waitCaret(window)) return 0;
        return window;
    }
    // Types the body, sends (ﾌｧｲﾙ → 送信), and when the window asks for the
    // address first (the notice focuses the To box) types it and sends again.
    void writeAndSend(xcb_window_t window, const QString& body, const QString& to = {}) {
        ASSERT_TRUE(desk.typeInEditor(window, body));
        ASSERT_TRUE(desk.menu('f', 'g'));
        if (to.isEmpty()) return;
        ASSERT_TRUE(EventWait::until([&] { return desk.questionShown(); }, kivotest::kRoadWaitMs))
            << "no address was asked for";
        ASSERT_TRUE(desk.answer(XK_Return));
        ASSERT_TRUE(desk.focus(window));
        ASSERT_TRUE(desk.type(to));
        ASSERT_TRUE(desk.menu('f', 'g'));
    }
    // Waits until the send box lists n mails and the composer, its last
    // window closed, has ended (the next request starts it again).
    bool sendBoxHolds(int n) {
        return EventWait::until(
            [&] {
                Table rows;
                AllDEF::SetTableColumns(TableKinds::kMail, rows);
                LVBaseModule::LoadTableFile(rows, TableFileName(MailBoxes::kSend), 100, 0);
                return rows.rowCount() >= n && KivoMapActiveChk(SlotMailS) == 0;
            },
            kivotest::kRoadWaitMs);
    }
    // The n-th mail the provider took, as Python's email reads it (kept in
    // out for the readers after).
    std::optional<ReadMail> sentMail(int n, const QTemporaryDir& out) {
        const QString path = out.filePath(QStringLiteral("mail-%1.eml").arg(n));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(peer.mail(n)) != peer.mail(n).size()) return std::nullopt;
        file.close();
        return ReadBack(path);
    }

    Desktop desk;
    kivotest::TempProgramFolder folder;
    kivotest::DovecotServer dovecot;
    kivotest::SmtpPeer peer{QStringLiteral("take")};
    kivotest::ScopedEnvironment timeout{"KIVO_NET_TIMEOUT_MS"};
    std::unique_ptr<kivotest::StationProcess> station;
    KivoMapWindow hand;
};

TEST_F(ComposerFamilyRoad, EveryMailWrittenOnTheDesktopReachesTheProviderAsWritten) {
    xcb_window_t mailbox = startStation();
    ASSERT_NE(mailbox, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    ASSERT_TRUE(EventWait::until(
        [&] {
            if (!receivedMail("weekend.1").isEmpty() && !receivedMail("news.1").isEmpty()) return true;
            tell(QStringLiteral("Command\tRECV"));
            return EventWait::until([&] { return !receivedMail("news.1").isEmpty(); }, 15000);
        },
        kivotest::kRoadWaitMs))
        << dovecot.log().toStdString();
    const QString plain = receivedMail("weekend.1");
    const QString html = receivedMail("news.1");
    int written = 0;

    // A new mail from the mailbox window's ﾌｧｲﾙ → 新規メール作成: sent first
    // without an address and subject, which the window asks for.
    ASSERT_TRUE(desk.focus(mailbox));
    ASSERT_TRUE(desk.menu('f', 'n'));
    xcb_window_t window = composeWindow(QStringLiteral("新規作成"), {});
    ASSERT_NE(window, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    ASSERT_TRUE(desk.typeInEditor(window, QStringLiteral("lets meet at ten.")));
    ASSERT_TRUE(desk.menu('f', 'g'));
    ASSERT_TRUE(EventWait::until([&] { return desk.questionShown(); }, kivotest::kRoadWaitMs))
        << "nothing was asked for";
    ASSERT_TRUE(desk.answer(XK_Return));
    ASSERT_TRUE(desk.focus(window));
    ASSERT_TRUE(desk.type(QStringLiteral("jiro@example.com")));
    ASSERT_TRUE(desk.enter());  // to Cc
    ASSERT_TRUE(desk.enter());  // to the subject
    ASSERT_TRUE(desk.type(QStringLiteral("weekend plan")));
    ASSERT_TRUE(desk.menu('f', 'g'));
    ASSERT_TRUE(sendBoxHolds(++written));

    // A reply and a reply to all from the viewer (ﾌｧｲﾙ → 返信): the copies
    // are offered once, and refused, then taken.
    const xcb_window_t viewer = openInViewer(plain, kWeekend);
    ASSERT_NE(viewer, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    for (const bool all : {false, true}) {
        ASSERT_TRUE(desk.focus(viewer));
        // 返信(&R) shares its letter with 再読込(&R): the first entry.
        ASSERT_TRUE(desk.menuEntry('f', 0));
        ASSERT_TRUE(EventWait::until([&] { return desk.questionShown(); }, 120000))
            << "the copies were not offered; the screen has: " << desk.screen().titles().join(" | ").toStdString();
        ASSERT_TRUE(desk.answer(all ? XK_y : XK_n));
        window = composeWindow(kWeekend, {viewer});
        ASSERT_NE(window, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
        writeAndSend(window, all ? QStringLiteral("thanks all.") : QStringLiteral("thanks."));
        ASSERT_TRUE(sendBoxHolds(++written));
    }

    // Forwards of the plain mail and of the HTML mail (ﾌｧｲﾙ → 転送).
    ASSERT_TRUE(desk.focus(viewer));
    ASSERT_TRUE(desk.menuEntry('f', 1));  // 転送(&W), which shares its letter
    window = composeWindow(kWeekend, {viewer});
    ASSERT_NE(window, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    kivotest::KeepShot(desk.screen().pixels(desk.screen().place(window)), QStringLiteral("road-forward-plain.png"));
    writeAndSend(window, QStringLiteral("fyi."), QStringLiteral("saburo@example.com"));
    ASSERT_TRUE(sendBoxHolds(++written));
    const xcb_window_t news = openInViewer(html, kNews);
    ASSERT_NE(news, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    ASSERT_TRUE(desk.focus(news));
    ASSERT_TRUE(desk.menuEntry('f', 1));  // 転送(&W), which shares its letter
    window = composeWindow(kNews, {news});
    ASSERT_NE(window, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    kivotest::KeepShot(desk.screen().pixels(desk.screen().place(window)), QStringLiteral("road-forward-html.png"));
    writeAndSend(window, QStringLiteral("look."), QStringLiteral("saburo@example.com"));
    ASSERT_TRUE(sendBoxHolds(++written));

    // A mailto link the desktop hands to a second start of KivoMail.
    EXPECT_EQ(kivotest::runStationProgram(
                  QStringLiteral("KivoMail"),
                  {QStringLiteral("mailto:hanako@example.com?subject=%E4%BC%9A%E8%AD%B0&body=hello&cc=x@example.com")}),
              0);
    window = composeWindow(QStringLiteral("新規作成"), {});
    ASSERT_NE(window, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    writeAndSend(window, QStringLiteral("see you."));
    ASSERT_TRUE(sendBoxHolds(++written));

    // ﾌｧｲﾙ → ﾒｰﾙ送信 in the mailbox window.
    ASSERT_TRUE(desk.focus(mailbox));
    ASSERT_TRUE(desk.menu('f', 's'));
    ASSERT_TRUE(EventWait::until([&] { return peer.received() == written; }, kivotest::kRoadWaitMs))
        << peer.received() << " of " << written << " sent";

    struct Expected {
        QString subject;
        QString text;  // the typed body: the start of a new mail or reply, a line of a forward
        QStringList to;
        QStringList cc;
    };
    const QStringList saburo{QStringLiteral("saburo@example.com")};
    const Expected expected[] = {
        {QStringLiteral("weekend plan"), QStringLiteral("lets meet at ten."), {QStringLiteral("jiro@example.com")}, {}},
        {QStringLiteral("RE[1]:") + kWeekend, QStringLiteral("thanks."), {QStringLiteral("mother@example.org")}, {}},
        {QStringLiteral("RE[1]:") + kWeekend, QStringLiteral("thanks all."), {QStringLiteral("mother@example.org")},
         {QStringLiteral("jiro@example.com")}},
        {QStringLiteral("FW[1]:") + kWeekend, QStringLiteral("fyi."), saburo, {}},
        {QStringLiteral("FW[1]:") + kNews, QStringLiteral("look."), saburo, {}},
        {QStringLiteral("会議"), QStringLiteral("see you."), {QStringLiteral("hanako@example.com")}, {}},
    };
    QList<ReadMail> arrived;
    QTemporaryDir out;
    for (int n = 1; n <= written; ++n) {
        const std::optional<ReadMail> mail = sentMail(n, out);
        ASSERT_TRUE(mail) << peer.mail(n).toStdString();
        arrived << *mail;
        // Every text the station wrote is ISO-2022-JP that glibc reads, every
        // escape known (one it does not know it passes through as it stands).
        const auto utf8 = kivotest::RunTool(QStringLiteral("/usr/bin/iconv"),
                                            {QStringLiteral("-f"), QStringLiteral("ISO-2022-JP"), QStringLiteral("-t"),
                                             QStringLiteral("UTF-8")},
                                            peer.mail(n));
        ASSERT_TRUE(utf8.has_value());
        EXPECT_FALSE(utf8->contains('\x1b')) << peer.mail(n).toStdString();
    }
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.subject.toStdString() + " / " + e.text.toStdString());
        const auto found = std::find_if(arrived.cbegin(), arrived.cend(), [&](const ReadMail& m) {
            const bool forward = e.subject.startsWith(QStringLiteral("FW"));
            return m.subject == e.subject &&
                   (forward ? m.text.contains(e.text) : m.text.trimmed().startsWith(e.text));
        });
        QStringList seen;
        for (const ReadMail& m : arrived) seen << m.subject + QStringLiteral(" | ") + m.text.left(80);
        ASSERT_NE(found, arrived.cend()) << "not among the mails sent:\n" << seen.join(u'\n').toStdString();
        EXPECT_EQ(found->from, QStringList{kTaro});
        EXPECT_EQ(found->to, e.to);
        EXPECT_EQ(found->cc, e.cc);
    }

    // Each forward carries the block with its original's header summary
    // (subject, sender's name, when it came) above the original's text; an
    // HTML original's block is in the HTML the mail carries too.
    struct Forwarded {
        QString subject;
        QString sender;
        QString date;  // its Date, as the summary shows it in the machine's zone
        QString text;
        bool html;
    };
    const auto shown = [](const char* date) {
        const QDateTime at = QDateTime::fromString(QLatin1String(date), Qt::ISODate);
        return at.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    };
    const Forwarded forwards[] = {
        {kWeekend, QStringLiteral("Mother"), shown("2026-12-12T09:00:00+09:00"), QStringLiteral("Saturday lunch?"), false},
        {kNews, QStringLiteral("Shop"), shown("2026-12-12T10:00:00+09:00"), QStringLiteral("in the shop."), true},
    };
    const QString block = QStringLiteral("----- Orgianl Message -----");
    for (const Forwarded& f : forwards) {
        SCOPED_TRACE(f.subject.toStdString());
        const auto found = std::find_if(arrived.cbegin(), arrived.cend(), [&](const ReadMail& m) {
            return m.subject == QStringLiteral("FW[1]:") + f.subject;
        });
        ASSERT_NE(found, arrived.cend());
        ASSERT_TRUE(found->text.contains(block)) << found->text.toStdString();
        const QString summary = found->text.mid(found->text.indexOf(block));
        EXPECT_TRUE(summary.contains(f.subject) && summary.contains(f.sender) &&
                    summary.contains(f.date))
            << "the header summary: " << found->text.toStdString();
        // The summary's half-width ﾀｲﾄﾙ arrives in its full-width form.
        EXPECT_TRUE(summary.contains(QStringLiteral("タイトル　： ") + f.subject) && !summary.contains(QChar(0xFFFD)))
            << "the header summary: " << found->text.toStdString();
        EXPECT_TRUE(summary.contains(f.text)) << "the original's text: " << found->text.toStdString();
        if (f.html) {
            EXPECT_TRUE(found->html.contains(block) && found->html.contains(f.subject)) << found->html.toStdString();
        }
    }

    // A forward with only the answered mail copied in (編集 → 返信のｺﾋﾟｰ),
    // left open when the station ends through the mailbox window's
    // ﾌｧｲﾙ → 終了: kept as a draft.
    ASSERT_TRUE(desk.focus(viewer));
    ASSERT_TRUE(desk.menuEntry('f', 1));  // 転送(&W), which shares its letter
    window = composeWindow(kWeekend, {viewer});
    ASSERT_NE(window, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    ASSERT_TRUE(desk.menu('e', 'q'));
    ASSERT_TRUE(desk.focus(mailbox));
    ASSERT_TRUE(desk.menu('f', 'x'));
    ASSERT_TRUE(station->waitForExit(120000)) << "KivoMail did not end";
    EXPECT_EQ(station->exitCode(), 0) << station->standardError().toStdString();
    QOR_Module::ChannelClose(kHandSlot);

    mailbox = startStation();
    ASSERT_NE(mailbox, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    Table memos;
    AllDEF::SetTableColumns(TableKinds::kMail, memos);
    LVBaseModule::LoadTableFile(memos, TableFileName(MailBoxes::kMemo), 100, 0);
    ASSERT_EQ(memos.rowCount(), 1) << "the draft is not listed in メモ帳";
    EXPECT_EQ(memos.cell(1, MailRow::kTitle), QStringLiteral("FW[1]:") + kWeekend);
    EXPECT_TRUE(QFile::exists(MailBoxPath(MailBoxes::kMemo) + memos.cell(1, MailRow::kMessageId)));
}

// The provider's mail of a page that moves, frames and nests, in lines SMTP
// carries.
const QString kShopBoxes = QStringLiteral("<div class=\"n\">\n").repeated(200) + QStringLiteral("奥") +
                           QStringLiteral("</div>\n").repeated(200);
const QString kShopPage =
    QStringLiteral("<html><head><style>@keyframes turn{to{transform:rotate(360deg)}}b{animation:turn 1s infinite}"
                   "</style></head><body>\n<div>新商品の<b>ご案内</b>です。<marquee>大売り出し</marquee>\n"
                   "<svg width=\"20\" height=\"20\"><rect width=\"20\" height=\"20\"><animate attributeName=\"width\" "
                   "values=\"5;20\" dur=\"1s\" repeatCount=\"indefinite\"/></rect></svg>\n"
                   "<iframe width=\"60\" height=\"24\" srcdoc=\"&lt;meta http-equiv=refresh content=0&gt;枠\"></iframe>"
                   "<style>.n{margin-left:1px}</style></div>\n") +
    kShopBoxes + QStringLiteral("</body></html>");

QByteArray ShopPageMail(const QByteArray& from, const QByteArray& to, const QByteArray& subject) {
    return "From: " + from + "\r\nTo: " + to + "\r\nSubject: " + subject +
           "\r\nDate: Sat, 12 Dec 2026 10:00:00 +0900\r\nMessage-ID: <" + subject.toLower().replace(' ', '.') +
           "@example.org>\r\nMIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"b1\"\r\n\r\n"
           "--b1\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\nNew items\r\n"
           "--b1\r\nContent-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           kShopPage.toUtf8().toBase64() + "\r\n--b1--\r\n";
}

// The family's desktop as above: what the family sends carries no rule the
// station puts on a page to show it. A mail whose page holds a marquee,
// keyframes, an SVG animation, then a frame that refreshes itself and a
// style (renamed past the SVG) and nesting 200 deep comes from the provider
// and is opened in the viewer (its page file, which Shift + HTML shows, is
// the page as the mail holds it) and forwarded; a memo holding the same
// page, filed with its row as the station keeps it, is re-edited; a new HTML
// mail is written. At the provider each mail's HTML holds its own markup and
// the original's (marquee, keyframes, frame and style as they were, all 200
// boxes) and none of the station's style, policy, renamed elements or
// sandbox.
class ComposerSentPageRoad : public ComposerFamilyRoad {
protected:
    QList<QByteArray> providerMails() const override {
        return {ShopPageMail("Shop <shop@example.org>", "taro@example.jp", "Shop news")};
    }
    bool ask(const CompanionRecord& record) {
        return tell(QStringLiteral("Tran\t") + QOR_Module::CompanionRecordMake(QStringLiteral("Send"), record));
    }
    // A re-edit of the mail filed in the box, as the mailbox window asks for it.
    bool reEdit(int box, const QString& name) {
        CompanionRecord record;
        record.FilePath = MailBoxPath(box) + name;
        record.BoxNo = qint16(box);
        record.SenderAddress = QStringLiteral("taro@example.jp");
        record.SentFlag = 1;
        return ask(record);
    }
    // Files the mail in the box with its row, as the station keeps it.
    static void Store(int box, const QString& name, const QString& subject, const QByteArray& mail) {
        QDir().mkpath(MailBoxPath(box));
        QFile file(MailBoxPath(box) + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(mail) == mail.size());
        Table rows;
        AllDEF::SetTableColumns(TableKinds::kMail, rows);
        LVBaseModule::LoadTableFile(rows, TableFileName(box), 100, 0);
        const int row = rows.addRow(subject);
        rows.setCell(row, MailRow::kDate, QStringLiteral("2026/12/12 10:00:00"));
        rows.setCell(row, MailRow::kSize, QString::number(mail.size()));
        rows.setCell(row, MailRow::kMessageId, name);
        rows.setCell(row, MailRow::kLastAccess, QStringLiteral("未開封"));
        rows.setCell(row, MailRow::kMasterAcountId, QStringLiteral("0001"));
        ASSERT_TRUE(LVBaseModule::SaveTableFile(rows, TableFileName(box), 1, 0));
    }
};

TEST_F(ComposerSentPageRoad, NoMailTheFamilySendsCarriesTheStationsRulesForShowingAPage) {
    Store(MailBoxes::kMemo, QStringLiteral("d4af"), QStringLiteral("Draft page"),
          ShopPageMail("taro@example.jp", "hanako@example.com", "Draft page"));
    const xcb_window_t mailbox = startStation();
    ASSERT_NE(mailbox, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    ASSERT_TRUE(receiveUntilStored("shop.news")) << dovecot.log().toStdString();
    const QString shop = receivedMail("shop.news");

    // The viewer opens the mail as the pop-up asks for it; its page file is
    // the page the mail holds.
    const xcb_window_t viewer = openInViewer(shop, QStringLiteral("Shop news"));
    ASSERT_NE(viewer, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    const QString pageFile = WorkFolder() + shop + QStringLiteral(".html");
    QByteArray shownSource;
    ASSERT_TRUE(EventWait::until(
        [&] {
            QFile file(pageFile);
            return file.open(QIODevice::ReadOnly) && !(shownSource = file.readAll()).isEmpty();
        },
        kivotest::kRoadWaitMs));
    EXPECT_EQ(Cp932::decode(shownSource).toStdString(),
              HtmlCharset::ShiftJisDeclared(QString(kShopPage).replace(u'\n', QStringLiteral("\r\n"))).toStdString());

    // A forward (ﾌｧｲﾙ → 転送), sent to an address the window asks for.
    ASSERT_TRUE(desk.focus(viewer));
    ASSERT_TRUE(desk.menuEntry('f', 1));
    xcb_window_t window = composeWindow(QStringLiteral("Shop news"), {viewer});
    ASSERT_NE(window, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    writeAndSend(window, QStringLiteral("look at this."), QStringLiteral("saburo@example.com"));
    ASSERT_TRUE(sendBoxHolds(1));

    // The memo re-edited, as the mailbox window asks for it.
    ASSERT_TRUE(reEdit(MailBoxes::kMemo, QStringLiteral("d4af")));
    window = composeWindow(QStringLiteral("Draft page"), {viewer});
    ASSERT_NE(window, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    writeAndSend(window, QStringLiteral("once more."));
    ASSERT_TRUE(sendBoxHolds(2));

    // A new HTML mail.
    CompanionRecord fresh;
    fresh.ToText = QStringLiteral("jiro@example.com");
    fresh.OptionText = QStringLiteral("hello");
    fresh.SenderAddress = QStringLiteral("taro@example.jp");
    ASSERT_TRUE(ask(fresh));
    window = composeWindow(QStringLiteral("新規作成"), {});
    ASSERT_NE(window, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    writeAndSend(window, QStringLiteral("hello new"));
    ASSERT_TRUE(sendBoxHolds(3));

    // ﾌｧｲﾙ → ﾒｰﾙ送信 in the mailbox window.
    ASSERT_TRUE(desk.focus(mailbox));
    ASSERT_TRUE(desk.menu('f', 's'));
    ASSERT_TRUE(EventWait::until([&] { return peer.received() == 3; }, kivotest::kRoadWaitMs))
        << peer.received() << " of 3 sent";

    struct Sent {
        QString subject;
        QString typed;
        bool carriesThePage;
    };
    const Sent expected[] = {
        {QStringLiteral("FW[1]:Shop news"), QStringLiteral("look at this."), true},
        {QStringLiteral("Draft page"), QStringLiteral("once more."), true},
        {QStringLiteral("hello"), QStringLiteral("hello new"), false},
    };
    QList<ReadMail> arrived;
    QTemporaryDir out;
    for (int n = 1; n <= 3; ++n) {
        const std::optional<ReadMail> mail = sentMail(n, out);
        ASSERT_TRUE(mail) << peer.mail(n).toStdString();
        arrived << *mail;
    }
    const QString stillMark = QString::fromLatin1(HtmlStill::kStillStyle).mid(7, 30);
    for (const Sent& e : expected) {
        SCOPED_TRACE(e.subject.toStdString());
        const auto found = std::find_if(arrived.cbegin(), arrived.cend(), [&](const ReadMail& m) { return m.subject == e.subject; });
        ASSERT_NE(found, arrived.cend());
        const QString html = found->html;
        ASSERT_FALSE(html.isNull()) << "no HTML part";
        EXPECT_TRUE(html.contains(e.typed)) << html.toStdString();
        for (const QString& rule : {stillMark, QStringLiteral("x-marquee"), QStringLiteral("x-keyframes"),
                                    QStringLiteral("x-animate"), QStringLiteral("allow-same-origin"),
                                    QStringLiteral("x-sandbox"), QStringLiteral("x-iframe"), QStringLiteral("x-style"),
                                    QStringLiteral("Content-Security-Policy")})
            EXPECT_FALSE(html.contains(rule, Qt::CaseInsensitive)) << rule.toStdString() << " in " << html.toStdString();
        if (!e.carriesThePage) continue;
        for (const QString& own : {QStringLiteral("<marquee>大売り出し</marquee>"), QStringLiteral("@keyframes turn"),
                                   QStringLiteral("<animate "), QStringLiteral("<iframe width=\"60\" height=\"24\" srcdoc="),
                                   QStringLiteral("<style>.n{margin-left:1px}</style>")})
            EXPECT_TRUE(html.contains(own)) << own.toStdString() << " not in " << html.toStdString();
        EXPECT_EQ(html.count(QStringLiteral("<div class=\"n\">")), 200);
    }
}

// A minified newsletter: its whole body one line of some 6,000 characters,
// in the form the browser writes markup back, so that the forward holds it
// as it stands.
QString MinifiedLine() {
    QString line;
    for (int n = 1; line.size() < 6000; ++n)
        line += QStringLiteral("<div class=\"item\"><a href=\"https://shop.example.jp/item?id=%1&amp;c=7\">"
                               "商品%1のご案内</a><span> 1,%1円 = お得</span></div>")
                    .arg(n);
    return line;
}

// The family's desktop as above: a forward of a newsletter whose page is one
// line of thousands of characters, as minified pages are, reaches the
// provider (aiosmtpd, which refuses a line over SMTP's 1,000 octets) whole:
// no line of the mail passes 998 octets, and the page the recipient decodes
// is the one the station filed in 送信済, the newsletter's line in it as it
// stands (but for the words typed where the caret stood). The filed mail
// re-edited and sent again carries the same line.
class ComposerLongLineRoad : public ComposerSentPageRoad {
protected:
    QList<QByteArray> providerMails() const override {
        const QString page = QStringLiteral("<html><head></head><body>") + MinifiedLine() + QStringLiteral("</body></html>");
        return {"From: Shop <shop@example.org>\r\nTo: taro@example.jp\r\nSubject: Long news\r\n"
                "Date: Sat, 12 Dec 2026 10:00:00 +0900\r\nMessage-ID: <long.news@example.org>\r\nMIME-Version: 1.0\r\n"
                "Content-Type: multipart/alternative; boundary=\"b1\"\r\n\r\n"
                "--b1\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\nNews\r\n"
                "--b1\r\nContent-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                page.toUtf8().toBase64() + "\r\n--b1--\r\n"};
    }
    // The mails filed in 送信済, in the order they were filed.
    QStringList filed() const {
        Table rows;
        AllDEF::SetTableColumns(TableKinds::kMail, rows);
        LVBaseModule::LoadTableFile(rows, TableFileName(MailBoxes::kSent), 100, 0);
        QStringList names;
        for (int row = 1; row <= rows.rowCount(); ++row) names << rows.cell(row, MailRow::kMessageId);
        return names;
    }
    // The n-th mail the provider took: no line over SMTP's limit, and read.
    std::optional<ReadMail> arrivedWhole(int n, const QTemporaryDir& out) {
        const QByteArray raw = peer.mail(n);
        for (const QByteArray& line : raw.split('\n'))
            if (line.size() > 999) {
                ADD_FAILURE() << "mail " << n << " has a line of " << line.size() << " octets";
                return std::nullopt;
            }
        return sentMail(n, out);
    }
};

TEST_F(ComposerLongLineRoad, AForwardedMinifiedPageReachesTheProviderWhole) {
    const xcb_window_t mailbox = startStation();
    ASSERT_NE(mailbox, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    ASSERT_TRUE(receiveUntilStored("long.news")) << dovecot.log().toStdString();
    const xcb_window_t viewer = openInViewer(receivedMail("long.news"), QStringLiteral("Long news"));
    ASSERT_NE(viewer, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    ASSERT_TRUE(desk.focus(viewer));
    ASSERT_TRUE(desk.menuEntry('f', 1));  // 転送(&W)
    xcb_window_t window = composeWindow(QStringLiteral("Long news"), {viewer});
    ASSERT_NE(window, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    writeAndSend(window, QStringLiteral("look."), QStringLiteral("saburo@example.com"));
    ASSERT_TRUE(sendBoxHolds(1));

    // ﾌｧｲﾙ → ﾒｰﾙ送信 in the mailbox window.
    ASSERT_TRUE(desk.focus(mailbox));
    ASSERT_TRUE(desk.menu('f', 's'));
    ASSERT_TRUE(EventWait::until([&] { return peer.received() == 1 && filed().size() == 1; }, kivotest::kRoadWaitMs))
        << "the mail did not reach the provider; the screen has: "
        << desk.screen().titles().join(" | ").toStdString();
    QTemporaryDir out;
    const std::optional<ReadMail> arrived = arrivedWhole(1, out);
    ASSERT_TRUE(arrived);
    // The words typed go where the editor's caret stood, inside the page.
    const auto withoutTyped = [](QString html) {
        return html.remove(QStringLiteral("look.")).remove(QStringLiteral("again."));
    };
    EXPECT_TRUE(arrived->html.contains(QStringLiteral("look.")));
    EXPECT_TRUE(withoutTyped(arrived->html).contains(MinifiedLine())) << arrived->html.left(2000).toStdString();
    // The page as the station filed it decodes the same.
    const QString sent = filed().constFirst();
    const std::optional<ReadMail> kept = ReadBack(MailBoxPath(MailBoxes::kSent) + sent);
    ASSERT_TRUE(kept);
    EXPECT_EQ(arrived->html.toStdString(), kept->html.toStdString());

    // The filed mail re-edited, as the mailbox window asks for it, and sent again.
    ASSERT_TRUE(reEdit(MailBoxes::kSent, sent));
    window = composeWindow(QStringLiteral("Long news"), {viewer});
    ASSERT_NE(window, 0u) << "the screen has: " << desk.screen().titles().join(" | ").toStdString();
    writeAndSend(window, QStringLiteral("again."));
    ASSERT_TRUE(sendBoxHolds(1));
    ASSERT_TRUE(desk.focus(mailbox));
    ASSERT_TRUE(desk.menu('f', 's'));
    ASSERT_TRUE(EventWait::until([&] { return peer.received() == 2 && filed().size() == 2; }, kivotest::kRoadWaitMs))
        << "the re-edited mail did not reach the provider";
    const std::optional<ReadMail> resent = arrivedWhole(2, out);
    ASSERT_TRUE(resent);
    EXPECT_TRUE(resent->html.contains(QStringLiteral("again."))) << resent->html.left(2000).toStdString();
    EXPECT_TRUE(withoutTyped(resent->html).contains(MinifiedLine())) << resent->html.left(2000).toStdString();
    const std::optional<ReadMail> keptAgain = ReadBack(MailBoxPath(MailBoxes::kSent) + filed().constLast());
    ASSERT_TRUE(keptAgain);
    EXPECT_EQ(resent->html.toStdString(), keptAgain->html.toStdString());
}

}  // namespace

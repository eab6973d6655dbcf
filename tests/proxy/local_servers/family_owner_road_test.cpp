// Who owns a received mail decides whose mail client is served it: with the
// real KivoMail and KivoSock fetching from Dovecot, each member's client is
// served that member's mails; a mail whose sender wrote "*@*" in From and To
// reaches only the client of the account it came in on, never another
// member's through a pairing it does not name; a child account's mail leaves
// under its master's address; a sender registered through the station's own
// user dialog owns that sender's later mail and nobody else's.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "entities/users/mail_user_chk.h"
#include "entities/users/user_form.h"
#include "entities/users/user_form_texts.h"
#include "entities/users/user_openers.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/proxy/kivomail_station.h"
#include "tests/proxy/send/send_road_fixture.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/loopback_port.h"
#include "tests/support/receive_kill/receive_box.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/x_screen.h"
#include "tests/support/programs_on_display.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

namespace S = ProxySettings;

const QString kFamilyClients = QStringLiteral(KIVO_SOURCE_DIR "/tests/proxy/local_servers/fixtures/local_clients.py");

QByteArray FamilyMail(const QByteArray& from, const QByteArray& to, const QByteArray& subject) {
    return "From: " + from + "\r\nTo: " + to + "\r\nSubject: " + subject + "\r\nMessage-ID: <" + subject +
           "@example.org>\r\n\r\nbody\r\n";
}

class FamilyOwnerRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const QString why = kivotest::DovecotServer::unavailableReason();
        if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
        python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        ASSERT_FALSE(python.isEmpty());
        clientEnvironment = QProcessEnvironment::systemEnvironment();
        path.set(emptyBin.path());
    }
    void TearDown() override { kivotest::EndStationAndEngine(station); }

    struct FamilyAccount {
        QString name, password, master, id;
    };
    struct FamilyUser {
        QString correspondent, own, accountId, userId, groupMembers;
    };
    // The accounts on the provider (Dovecot), sending through smtpPort; the
    // users pairing correspondents with members; the local servers' ports.
    void WriteFamily(const QList<FamilyAccount>& members, const QList<FamilyUser>& pairings, const QString& polled,
                     int smtpPort = 25) {
        QByteArray accounts;
        for (const FamilyAccount& a : members)
            accounts += kivotest::AccountRowLine({a.name, "127.0.0.1", "127.0.0.1", "example.jp", a.password,
                                                  QString::number(smtpPort), QString::number(dovecot.port()), "N",
                                                  a.master, a.id, "", "", "2", "0", a.name, "15", "", ""});
        folder.put(QStringLiteral("acount.ini"), accounts);
        QByteArray users;
        for (const FamilyUser& u : pairings) {
            // A group row names the group and its members instead of a correspondent.
            QStringList cells(20);
            cells[UserRow::kNickName] = u.groupMembers.isEmpty() ? u.correspondent : QStringLiteral("Family");
            cells[UserRow::kUserName] = u.groupMembers.isEmpty() ? u.correspondent : QString();
            cells[UserRow::kMasterHost] = cells[UserRow::kOriginalHost] = u.own;
            cells[UserRow::kAcountId] = u.accountId;
            cells[UserRow::kUserId] = u.userId;
            cells[UserRow::kGroupInfo] = u.groupMembers;
            users += kivotest::AccountRowLine(cells);
        }
        folder.put(QStringLiteral("user.ini"), users);
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kCheckAccounts, polled);
        localSmtpPort = kivotest::FreeLoopbackPort();
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSmtpPort, QString::number(localSmtpPort));
        pop3Port = kivotest::FreeLoopbackPort();
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(pop3Port));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kProgramState, QStringLiteral("0"));
    }
    // Starts the station and waits until every mail of the provider is filed.
    void ReceiveAll(int count) {
        ASSERT_TRUE(station.start(QStringLiteral("KivoMail")));
        ASSERT_TRUE(kivotest::EngineUp());
        ASSERT_TRUE(kivotest::ReceiveUntil([&] { return StoredCount() == count; })) << dovecot.log().toStdString();
        // The run's filing is written before the clients come: a mail's file
        // is in the box before its row, which is written with its owner.
        ASSERT_TRUE(EventWait::until([&] { return FiledRows() == count; }, kivotest::kRoadWaitMs));
    }
    int StoredCount() const { return kivotest::ReceiveStoredCount(folder); }
    // The rows of the receive index.
    int FiledRows() const {
        Table rows;
        AllDEF::SetTableColumns(TableKinds::kMail, rows);
        LVBaseModule::LoadTableFile(rows, folder.file(QStringLiteral("受信/RecvMail.inf")), 100, 0);
        return rows.rowCount();
    }
    // The subjects a member's poplib client is served.
    QStringList SubjectsServedTo(const QString& user, const QString& password) {
        QTemporaryDir out;
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setProcessEnvironment(clientEnvironment);
        p.start(python, {kFamilyClients, QStringLiteral("fetch"), QString::number(pop3Port), user, password, out.path()});
        EventWait::until([&] { return p.state() == QProcess::NotRunning; }, 60000);
        EXPECT_EQ(p.exitCode(), 0) << user.toStdString();
        QStringList subjects;
        static const QRegularExpression subject(QStringLiteral("^Subject: (.*)$"), QRegularExpression::MultilineOption);
        const QStringList names = QDir(out.path()).entryList(QDir::Files).filter(QRegularExpression(QStringLiteral("^[^.]+$")));
        for (const QString& name : names) {
            QFile file(out.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                subjects << subject.match(QString::fromLatin1(file.readAll())).captured(1).trimmed();
        }
        subjects.sort();
        return subjects;
    }

    kivotest::TempProgramFolder folder;
    QTemporaryDir emptyBin;
    kivotest::ScopedEnvironment path{"PATH"};
    kivotest::DovecotServer dovecot;
    kivotest::StationProcess station;
    QString python;
    QProcessEnvironment clientEnvironment;
    int pop3Port = 0;
    int localSmtpPort = 0;
};

TEST_F(FamilyOwnerRoad, AMailAddressedToEveryoneIsServedOnlyToTheAccountItCameIn) {
    dovecot.addUser(QStringLiteral("taro"), QStringLiteral("Taro-Pass"));
    dovecot.addUser(QStringLiteral("hanako"), QStringLiteral("Hana-Pass"));
    dovecot.addMail(QStringLiteral("taro"), FamilyMail("friend@example.org", "taro@example.jp", "for-taro"));
    dovecot.addMail(QStringLiteral("hanako"), FamilyMail("pal@example.org", "hanako@example.jp", "for-hanako"));
    dovecot.addMail(QStringLiteral("hanako"), FamilyMail("*@*", "*@*", "hostile"));
    ASSERT_TRUE(dovecot.start());
    // Two master accounts on the same provider, one friend paired with each.
    WriteFamily({{"taro", "Taro-Pass", "0000", "0001"}, {"hanako", "Hana-Pass", "0000", "0002"}},
                {{"friend@example.org", "taro@example.jp", "0001", "0001", ""},
                 {"pal@example.org", "hanako@example.jp", "0002", "0002", ""}},
                QStringLiteral("00010002"));
    ReceiveAll(3);
    EXPECT_EQ(SubjectsServedTo(QStringLiteral("taro"), QStringLiteral("Taro-Pass")), QStringList{"for-taro"});
    EXPECT_EQ(SubjectsServedTo(QStringLiteral("hanako"), QStringLiteral("Hana-Pass")),
              (QStringList{"for-hanako", "hostile"}));
}

// A family: taro's master account with jiro's child account under it, and
// hanako's own. An ordinary user pairs a friend with taro, a wildcard user
// pairs a shop's every address with hanako, and a group names taro and jiro.
TEST_F(FamilyOwnerRoad, EachMembersClientIsServedThatMembersMailsAndTheChildSendsAsItsMaster) {
    kivotest::SmtpPeer provider("take");
    ASSERT_GT(provider.port(), 0);
    dovecot.addUser(QStringLiteral("taro"), QStringLiteral("Taro-Pass"));
    dovecot.addUser(QStringLiteral("hanako"), QStringLiteral("Hana-Pass"));
    dovecot.addMail(QStringLiteral("taro"), FamilyMail("friend@example.org", "taro@example.jp", "from-friend"));
    dovecot.addMail(QStringLiteral("taro"), FamilyMail("aunt@example.org", "Family:;", "to-family"));
    dovecot.addMail(QStringLiteral("hanako"), FamilyMail("sale@shop.example", "hanako@example.jp", "from-shop"));
    dovecot.addMail(QStringLiteral("hanako"), FamilyMail("*@*", "*@*", "hostile"));
    ASSERT_TRUE(dovecot.start());
    WriteFamily({{"taro", "Taro-Pass", "0000", "0001"},
                 {"jiro", "Jiro-Pass", "0001", "0002"},
                 {"hanako", "Hana-Pass", "0000", "0003"}},
                {{"friend@example.org", "taro@example.jp", "0001", "0001", ""},
                 {"*@shop.example", "hanako@example.jp", "0003", "0002", ""},
                 {"", "", "", "0003", "taro@example.jp,jiro@example.jp"}},
                QStringLiteral("00010003"), provider.port());
    ReceiveAll(4);

    // The child is served what its master's family is; the hostile mail only
    // by the account it came in on.
    const struct {
        const char* user;
        const char* password;
        QStringList subjects;
    } members[] = {
        {"taro", "Taro-Pass", {"from-friend", "to-family"}},
        {"jiro", "Jiro-Pass", {"from-friend", "to-family"}},
        {"hanako", "Hana-Pass", {"from-shop", "hostile"}},
    };
    for (const auto& m : members)
        EXPECT_EQ(SubjectsServedTo(QString::fromLatin1(m.user), QString::fromLatin1(m.password)), m.subjects) << m.user;

    // jiro's client hands a mail to the local SMTP server; the send request
    // takes it to the provider under taro's address.
    QTemporaryDir work;
    QFile mail(work.filePath(QStringLiteral("child.eml")));
    ASSERT_TRUE(mail.open(QIODevice::WriteOnly));
    mail.write("From: Jiro <jiro@example.jp>\r\nTo: a@example.com\r\nSubject: child\r\n\r\nx\r\n");
    mail.close();
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.setProcessEnvironment(clientEnvironment);
    client.start(python, {kFamilyClients, QStringLiteral("send"), QString::number(localSmtpPort),
                          QStringLiteral("jiro@example.jp"), mail.fileName(), QStringLiteral("a@example.com")});
    ASSERT_TRUE(EventWait::until([&] { return client.state() == QProcess::NotRunning; }, 60000));
    ASSERT_EQ(client.readAllStandardOutput().trimmed(), "sent 0 refused");
    {
        kivotest::PopUpSlot popUp;
        ASSERT_TRUE(popUp.command(QStringLiteral("Command\tSEND\t")));
        ASSERT_TRUE(EventWait::until([&] { return provider.received() == 1; }, 60000))
            << "the child's mail did not reach the provider";
    }
    EXPECT_EQ(provider.envelope(1), QStringList({"taro@example.jp", "a@example.com"}));
    EXPECT_TRUE(provider.mail(1).contains("From: \"Jiro\" <taro@example.jp>\r\n")) << provider.mail(1).toStdString();
    EXPECT_FALSE(provider.mail(1).contains("jiro@example.jp")) << provider.mail(1).toStdString();
}

// The station's tables loaded from its folder in this process, as the main
// program holds them while the user dialog is open.
class FamilyTablesInProcess {
public:
    explicit FamilyTablesInProcess(const QString& folder) {
        MailFolderSet(folder);
        for (auto [box, kind, table] : {std::tuple{MailBoxes::kUsers, TableKinds::kUser, &users},
                                        std::tuple{MailBoxes::kAddressBook, TableKinds::kAddress, &book},
                                        std::tuple{MailBoxes::kAcounts, TableKinds::kAcount, &acounts},
                                        std::tuple{MailBoxes::kMailers, TableKinds::kMailer, &mailers},
                                        std::tuple{MailBoxes::kReceive, TableKinds::kMail, &received}}) {
            AllDEF::SetTableColumns(kind, *table);
            LVBaseModule::LoadTableFile(*table, TableFileName(box), 100, 0);
            RegisterTable(box, table);
        }
    }
    ~FamilyTablesInProcess() {
        for (int box : {MailBoxes::kUsers, MailBoxes::kAddressBook, MailBoxes::kAcounts, MailBoxes::kMailers,
                        MailBoxes::kReceive})
            RegisterTable(box, nullptr);
    }
    FamilyTablesInProcess(const FamilyTablesInProcess&) = delete;
    FamilyTablesInProcess& operator=(const FamilyTablesInProcess&) = delete;

    int mailRow(const QString& subject) const { return LVBaseModule::FindRow(received, MailRow::kTitle, subject, 0); }

    Table users, book, acounts, mailers, received;
};

// The user dialog as a person fills it: nothing changed, 登録 pressed.
class RegisteringUserHost final : public UserFormHost {
public:
    UserFormLinks links() override {
        UserFormLinks l;
        l.notice = [this](const QString& m) { notices << m; };
        l.askYesNo = [](const QString&) { return 7; };
        return l;
    }
    void show(UserForm& form) override { form.ExeClick(); }
    void beep() override {}
    void settingCountSet(int) override {}
    QStringList notices;
};

// taro receives a mail from a stranger, registers the sender through the user
// dialog, and the stranger's next mail is filed to that new user.
TEST_F(FamilyOwnerRoad, ASenderRegisteredThroughTheUserDialogOwnsTheNextMail) {
    dovecot.addUser(QStringLiteral("taro"), QStringLiteral("Taro-Pass"));
    dovecot.addMail(QStringLiteral("taro"), FamilyMail("ken@example.org", "taro@example.jp", "first"));
    ASSERT_TRUE(dovecot.start());
    WriteFamily({{"taro", "Taro-Pass", "0000", "0001"}}, {}, QStringLiteral("0001"));
    ReceiveAll(1);
    kivotest::EndStationAndEngine(station);

    {
        FamilyTablesInProcess tables(folder.path());
        const int first = tables.mailRow(QStringLiteral("first"));
        ASSERT_GT(first, 0);
        EXPECT_TRUE(tables.received.cell(first, MailRow::kUserInfo).isEmpty());
        RegisteringUserHost host;
        UserOpeners::SetHost(&host);
        MailUserInfo info;
        const int saved = MailModule::MailUserChk(info, 1, 0, first, tables.received);
        UserOpeners::SetHost(nullptr);
        ASSERT_EQ(saved, 1) << host.notices.join(QLatin1Char('|')).toStdString();
    }
    FamilyTablesInProcess written(folder.path());
    ASSERT_EQ(written.users.rowCount(), 1) << "user.ini gains one line";
    EXPECT_EQ(written.users.cell(1, UserRow::kNickName), QStringLiteral("ken"));
    EXPECT_EQ(written.users.cell(1, UserRow::kUserName), QStringLiteral("ken@example.org"));
    EXPECT_EQ(written.users.cell(1, UserRow::kMasterHost), QStringLiteral("taro@example.jp"));
    EXPECT_EQ(written.users.cell(1, UserRow::kUserId), QStringLiteral("0001"));
    EXPECT_EQ(written.users.cell(1, UserRow::kHtmlInfo), UserFormTexts::kDefaultHtmlInfo);
    ASSERT_EQ(written.book.rowCount(), 1) << "address.ini gains the entry";
    EXPECT_EQ(written.book.cell(1, AddressRow::kUserName), QStringLiteral("ken@example.org"));

    dovecot.addMail(QStringLiteral("taro"), FamilyMail("ken@example.org", "taro@example.jp", "second"));
    ReceiveAll(2);
    FamilyTablesInProcess after(folder.path());
    const int second = after.mailRow(QStringLiteral("second"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(after.received.cell(second, MailRow::kUserInfo), QStringLiteral("0001"));
    EXPECT_TRUE(SubjectsServedTo(QStringLiteral("taro"), QStringLiteral("Taro-Pass")).contains(QStringLiteral("second")));
}

// The user dialog of the real KivoMail on a display, asked for a mail's
// sender as the pop-up's ﾕｰｻﾞｰ登録 asks, with 登録 (the default button)
// pressed by its key. A header's "*@*" is no pattern the station keeps
// unasked: the question defaults to いいえ, and later mail from a stranger or
// from the family's mother stays unowned; a name with an apostrophe is the
// nickname stored, and that sender's next mail is owned by the new user.
TEST_F(FamilyOwnerRoad, AHeaderRegisteredThroughTheUserDialogOwnsNoOtherSendersMail) {
    const QString& kNewUserCaption = UserFormTexts::kCaptionNew;
    // (The fixture emptied PATH: the display finds its programs by their place.)
    if (!kivotest::XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    if (!kivotest::XvfbDisplay::WindowManagerInstalled()) GTEST_SKIP() << "openbox is not installed";
    const kivotest::ProgramsOnDisplay display;
    ASSERT_TRUE(display.up()) << "no display with a window manager";
    // The station ends before its display does.
    const auto endStation = qScopeGuard([&] { kivotest::EndStationAndEngine(station); });
    kivotest::XScreen screen(display.name());
    ASSERT_TRUE(screen.connected());

    dovecot.addUser(QStringLiteral("taro"), QStringLiteral("Taro-Pass"));
    dovecot.addMail(QStringLiteral("taro"), FamilyMail("*@*", "taro@example.jp", "hostile"));
    dovecot.addMail(QStringLiteral("taro"), FamilyMail("Pat O'Hara <pat.o'hara@example.com>", "taro@example.jp", "pat"));
    ASSERT_TRUE(dovecot.start());
    WriteFamily({{"taro", "Taro-Pass", "0000", "0001"}}, {}, QStringLiteral("0001"));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kMailboxShown, QStringLiteral("0"));
    // The pop-up the station starts for the mails asked about stands beside the dialog.
    for (const auto& [key, pixels] : {std::pair{"left", 560}, {"top", 400}, {"width", 440}, {"height", 300}})
        SettingsStore::SaveSetting(SettingsNames::kAppOstrel, QStringLiteral("POP_Form"), QString::fromLatin1(key),
                                   QString::number(pixels * 15));
    // The mails the dialog opens for stay in 受信, where the later ones are counted.
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kUnreadRule, QStringLiteral("00"));
    ReceiveAll(2);

    // The mail's row, written after its file.
    const auto msidOf = [&](const QString& subject) {
        QString msid;
        EventWait::until(
            [&] {
                FamilyTablesInProcess tables(folder.path());
                msid = tables.received.cell(tables.mailRow(subject), MailRow::kMessageId);
                return !msid.isEmpty();
            },
            60000);
        return msid;
    };
    const auto dialogFor = [&](const QString& subject) {
        const QString msid = msidOf(subject);
        EXPECT_FALSE(msid.isEmpty()) << subject.toStdString();
        QOR_Module::ChannelDataSet(SlotPopUp, QStringLiteral("Command\tUSER\t") + msid, SlotMain);
        xcb_window_t dialog = 0;
        EventWait::until([&] { return (dialog = screen.find(kNewUserCaption)) != 0; }, 60000);
        EXPECT_NE(dialog, 0u) << "no user dialog; the screen has: " << screen.titles().join(" | ").toStdString();
        return dialog;
    };
    const auto press = [&](xcb_window_t window, quint32 keysym) {
        return window != 0 && screen.activate(window, 20000) && screen.key(keysym);
    };
    const auto gone = [&](const QString& title) {
        return EventWait::until([&] { return screen.find(title) == 0; }, 60000);
    };

    // The mail whose From is "*@*": 登録 asks, and its default answer keeps nothing.
    xcb_window_t dialog = dialogFor(QStringLiteral("hostile"));
    ASSERT_TRUE(press(dialog, XK_Return));
    xcb_window_t question = 0;
    EventWait::until(
        [&] { return (question = screen.find(UserFormTexts::kMessageTitle)) != 0 || !screen.find(kNewUserCaption); },
        60000);
    ASSERT_NE(question, 0u) << "登録 kept the header's pattern without asking";
    kivotest::KeepShot(kivotest::XServerShot(display.name()), QStringLiteral("user-dialog-header-pattern.png"));
    ASSERT_TRUE(press(question, XK_Return));
    ASSERT_TRUE(gone(UserFormTexts::kMessageTitle));
    ASSERT_TRUE(press(screen.find(kNewUserCaption), XK_Escape));
    ASSERT_TRUE(gone(kNewUserCaption));

    // Pat O'Hara is registered under his name.
    dialog = dialogFor(QStringLiteral("pat"));
    ASSERT_TRUE(screen.activate(dialog, 20000));
    kivotest::KeepShot(kivotest::XServerShot(display.name()), QStringLiteral("user-dialog-apostrophe.png"));
    ASSERT_TRUE(press(dialog, XK_Return));
    ASSERT_TRUE(gone(kNewUserCaption));
    QString patId;
    {
        FamilyTablesInProcess written(folder.path());
        ASSERT_EQ(written.users.rowCount(), 1) << "user.ini holds Pat alone";
        EXPECT_EQ(written.users.cell(1, UserRow::kUserName), QStringLiteral("pat.o'hara@example.com"));
        EXPECT_EQ(written.users.cell(1, UserRow::kNickName), QStringLiteral("Pat O'Hara"));
        patId = written.users.cell(1, UserRow::kUserId);
    }

    // Later mail: a stranger's, the mother's and Pat's own.
    dovecot.addMail(QStringLiteral("taro"), FamilyMail("stranger@example.org", "taro@example.jp", "stranger"));
    dovecot.addMail(QStringLiteral("taro"), FamilyMail("Hanako <hanako@example.jp>", "taro@example.jp", "mother"));
    dovecot.addMail(QStringLiteral("taro"), FamilyMail("pat.o'hara@example.com", "taro@example.jp", "pat-again"));
    // A mail's file is in the box before its row, which is written with its owner.
    Table received;
    AllDEF::SetTableColumns(TableKinds::kMail, received);
    const auto filed = [&] {
        if (StoredCount() < 5) return false;
        received.clearRows();
        LVBaseModule::LoadTableFile(received, folder.file(QStringLiteral("受信/RecvMail.inf")), 100, 0);
        return received.rowCount() == 5;
    };
    ASSERT_TRUE(EventWait::until(
        [&] {
            if (filed()) return true;
            QOR_Module::ChannelDataSet(SlotPopUp, QStringLiteral("Command\tRECV"), SlotMain);
            return EventWait::until(filed, 15000);
        },
        kivotest::kRoadWaitMs))
        << dovecot.log().toStdString();
    const auto ownerOf = [&](const QString& subject) {
        const int row = LVBaseModule::FindRow(received, MailRow::kTitle, subject, 0);
        return row > 0 ? received.cell(row, MailRow::kUserInfo) : QStringLiteral("<no row>");
    };
    EXPECT_EQ(ownerOf(QStringLiteral("pat-again")), patId);
    EXPECT_EQ(ownerOf(QStringLiteral("stranger")), QString());
    EXPECT_EQ(ownerOf(QStringLiteral("mother")), QString());
}

}  // namespace

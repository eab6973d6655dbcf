// The store's requests to the companions, heard by the real composer and
// pet: a mailto text becomes exactly one "Send" line (nothing from outside
// can split it), and the pet hears only the requests its state lets through.
#include "store/requests/companion_asks.h"

#include "entities/mailers/pexo_mailer_import.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/pexo_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/companions/main_program_hooks.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/pet_motion_file.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

using kivotest::MainSide;

// Send, file, box, sender, mode, subject, to, from, extra, sent flag.
QString ComposerLine(const QString& subject, const QString& to, const QString& from) {
    // The three-argument arg fills all markers in one pass. Percent signs inside a subject such as
    // "100%+%ZZ%4" are therefore not taken for markers, as they could be with chained calls.
    return QStringLiteral("Send\t\t0\t\t0\t%1\t%2\t%3\t\t0").arg(subject, to, from);
}

// Sends every text first and compares the two lists as a whole afterwards. A record split in two,
// a lost one or a changed order would all make the lists differ.
TEST(CompanionAsksMailto, EachTextReachesTheComposerAsExactlyOneSendLine) {
    struct MailtoCase {
        const char* why;
        QString text;
        QString subject, to, from;
    };
    const QList<MailtoCase> cases = {
        {"address only", QStringLiteral("taro@example.jp"), {}, QStringLiteral("taro@example.jp"), {}},
        {"a value ends at the next &", QStringLiteral("a@b.jp?subject=Tea & cake&cc=x@y.jp"),
         QStringLiteral("Tea"), QStringLiteral("a@b.jp"), {}},
        {"the other fields are not carried",
         QStringLiteral("a@b.jp?subject=%E4%BC%9A%E8%AD%B0&cc=x@y.jp&body=hello%20there&from=me@c.jp"),
         QStringLiteral("会議"), QStringLiteral("a@b.jp"), QStringLiteral("me@c.jp")},
        {"quotes kept in a value", QStringLiteral("a@b.jp?Subject=\"quoted\"?FROM=me@c.jp"),
         QStringLiteral("\"quoted\""), QStringLiteral("a@b.jp"), QStringLiteral("me@c.jp")},
        {"a piece without = sets nothing", QStringLiteral("a@b.jp?subject?from=me@c.jp"), {},
         QStringLiteral("a@b.jp"), QStringLiteral("me@c.jp")},
        {"keys lose quotes and backslashes", QStringLiteral("a@b.jp?\"SUB\\JECT\" =x"), QStringLiteral("x"),
         QStringLiteral("a@b.jp"), {}},
        {"an = inside quotes is part of the key", QStringLiteral("a@b.jp?\"subject=\"=x"), {},
         QStringLiteral("a@b.jp"), {}},
        {"the last one wins, blanks trimmed", QStringLiteral("a@b.jp?subject=first?SUBJECT=  second  "),
         QStringLiteral("second"), QStringLiteral("a@b.jp"), {}},
        {"address, subject and sender are percent-decoded as UTF-8",
         QStringLiteral("a%40b.jp?subject=%E4%BB%B6%20%26%20cake%2B?from=%E5%A4%AA%E9%83%8E%20%3Ctaro%40c.jp%3E"),
         QStringLiteral("件 & cake+"), QStringLiteral("a@b.jp"), QStringLiteral("太郎 <taro@c.jp>")},
        {"a broken escape stays, a plus is a plus", QStringLiteral("a@b.jp?subject=100%25+%ZZ%4"),
         QStringLiteral("100%+%ZZ%4"), QStringLiteral("a@b.jp"), {}},
        {"decoded line ends and TABs cannot split the record",
         QStringLiteral("a@b.jp?subject=one%0D%0Atwo%09three"), QStringLiteral("one  two three"),
         QStringLiteral("a@b.jp"), {}},
        {"TAB, CR, LF and NUL become spaces",
         QStringLiteral("a@b.jp\t?subject=one\r\ntwo\tthree") + QChar(0) + QStringLiteral("?from=x@y\nz"),
         QStringLiteral("one  two three"), QStringLiteral("a@b.jp "), QStringLiteral("x@y z")},
    };
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    QStringList expected;
    // The expected line is added next to its request, so the order of the cases is also the order
    // in which the composer must take them.
    for (const MailtoCase& c : cases) {
        TreeModule::MailURLSendReq(c.text);
        expected << ComposerLine(c.subject, c.to, c.from);
    }
    ASSERT_TRUE(main.waitComposerTook(int(expected.size())));
    EXPECT_EQ(main.composerTook(), expected);
}

TEST(CompanionAsksMailto, TheCarbonCopyNeverTravels) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    // The order here is sender, recipient, carbon copy, subject, whereas ComposerLine takes
    // subject, recipient, sender. As the whole line is compared, the copy address would be noticed
    // in any field.
    TreeModule::MailMakeReq(0, QStringLiteral("me@c.jp"), QStringLiteral("a@b.jp"), QStringLiteral("cc@d.jp"),
                            QStringLiteral("件名"));
    ASSERT_TRUE(main.waitComposerTook(1));
    EXPECT_EQ(main.composerTook(),
              QStringList{ComposerLine(QStringLiteral("件名"), QStringLiteral("a@b.jp"), QStringLiteral("me@c.jp"))});
}

TEST(CompanionAsksViewer, AMailFileGoesToTheViewerAndAMissingOneIsTold) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    QStringList told;
    // The main side's hooks stay: its log shows what the viewer took.
    MainProgramHooks hooks = InstalledMainProgramHooks();
    // Only this hook is exchanged in the copy. Text and icon are joined into one string, so the
    // expected "3" at the end checks the icon as well.
    hooks.msgOk = [&told](const QString& text, int icon) { told << QStringLiteral("%1 %2").arg(text).arg(icon); };
    InstallMainProgramHooks(hooks);
    QTemporaryDir dir;
    const QString eml = dir.filePath(QStringLiteral("a.eml"));
    QFile file(eml);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Subject: a\r\n\r\nbody\r\n");
    file.close();

    // The file was never created: the call must return false and tell the family exactly once.
    EXPECT_FALSE(TreeModule::MailFileViewReq(dir.filePath(QStringLiteral("gone.eml"))));
    EXPECT_EQ(told, QStringList{QStringLiteral("ファイルが存在しません！ 3")});
    EXPECT_TRUE(TreeModule::MailFileViewReq(eml));
    // The list compared next holds one Mail line, for the existing file, which also shows that the
    // missing one was not sent to the viewer.
    ASSERT_TRUE(main.waitTook(SlotMailH, 1));
    // The default definition as the renderer builds it (see the architecture notes).
    EXPECT_EQ(main.took(SlotMailH),
              QStringList{QStringLiteral("Mail\t%1\t0\t\t0\t%2\t\t\t\t0").arg(eml, ChannelWord::DefaultHtmlInfo)});
    // The hook refers to the local list, so it is taken out while that list still exists.
    InstallMainProgramHooks({});
}

// Gives each test the state in which a pet may start: the plug-in folder exists, the mailer table
// is registered but empty, and the pet is in use. Tests then change the one condition they are
// about. Options and table registry are shared by the whole process, so the destructor puts both
// back.
class PetGatingFixture : public ::testing::Test {
protected:
    PetGatingFixture() {
        QDir().mkpath(plugInFolder());
        AllDEF::SetTableColumns(TableKinds::kMailer, mailers);
        // The registry gets a plain pointer. The members are already constructed when this body
        // runs, so it points to a live table.
        RegisterTable(MailBoxes::kMailers, &mailers);
        MainOptions::Current().petUse = 1;
    }
    ~PetGatingFixture() override {
        // Runs before the members are destroyed, so the registry never points to a dead table.
        RegisterTable(MailBoxes::kMailers, nullptr);
        MainOptions::Current() = ProxyOptions();
        QDir(plugInFolder()).removeRecursively();
    }
    static QString plugInFolder() { return ProgramFolder() + QStringLiteral("プラグインフォルダ"); }
    // Starts the pet (the bear, with files to show) and waits until it runs.
    void petStarted() {
        // An ASSERT in a helper leaves only the helper; the calling test goes on after a failure
        // here.
        ASSERT_TRUE(kivotest::PetMotionFilesWrite(ProgramFolder(), QStringLiteral("lpf"), {3}));
        TreeModule::WandrelNotice(1, 1, -1, -1, -1, QStringLiteral("BEAR"), -1);
        ASSERT_TRUE(main.waitPetTook(1));
        // Taking the start line is not yet running. What the pet is sent depends on its state, so
        // the helper also waits for the slot to leave SlotStateNone.
        ASSERT_TRUE(EventWait::until([] { return Companions::SlotStates[SlotWandrel] != SlotStateNone; }, 5000));
    }

    MainSide main;
    Table mailers;
};

TEST_F(PetGatingFixture, AMailNoticeStartsAStoppedPetWithItsSavedSettings) {
    MainOptions::Current().petCursorMode = 3;
    MainOptions::Current().petKind = QStringLiteral("CAT");
    // Flag 2, the mail notice, goes out as 3 because the start flag 1 is joined to it. The -1 for
    // the cursor mode is replaced by the saved 3, and the empty kind by the saved CAT. The first
    // five numbers of the line carry a leading blank, the last field does not.
    TreeModule::WandrelNotice(2, 1, -1, -1, -1, QString(), -1);
    ASSERT_TRUE(main.waitPetTook(1));
    EXPECT_EQ(main.petTook(),
              QStringList{QStringLiteral("Wandrel\t 3\t 1\t 3\t 1\t 0\tCAT\t") + ProgramFolder() + QStringLiteral("\t1")});
}

TEST_F(PetGatingFixture, ARunningPetHearsEveryRequestWithTheSavedModesFilledIn) {
    petStarted();
    // To a running pet the flag stays 2, and kind and folder stay empty, since nothing has to be
    // started.
    TreeModule::WandrelNotice(2, 0, -1, -1, -1, QString(), -1);
    // An explicit mode is kept: the 2 travels as given, where the request above had -1 and got 1.
    TreeModule::WandrelNotice(16, 4242, -1, 2, -1, QString(), -1);
    // Three lines are the start from petStarted and the two requests; mid(1) drops the start
    // before comparing.
    ASSERT_TRUE(main.waitPetTook(3));
    EXPECT_EQ(main.petTook().mid(1), (QStringList{QStringLiteral("Wandrel\t 2\t 0\t 4\t 1\t 0\t\t\t-1"),
                                                         QStringLiteral("Wandrel\t 16\t 4242\t 4\t 2\t 0\t\t\t-1")}));
}

// What a stopped pet, a pet out of use or a missing plug-in folder drops.
TEST_F(PetGatingFixture, RequestsThePetStateDoesNotLetThroughStartNothing) {
    struct DropCase {
        const char* why;
        int flags;
        int petUse;
        bool plugInFolder;
    };
    const DropCase cases[] = {{"follow a window, pet stopped", 16, 1, true},
                              {"mail notice, pet out of use", 2, 0, true},
                              {"start without PostPet or its plug-in folder", 1, 1, false}};
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.why);
        MainOptions::Current().petUse = c.petUse;
        // Removes the folder for good, so the case without it has to stay last in the table.
        if (!c.plugInFolder) QDir(plugInFolder()).removeRecursively();
        TreeModule::WandrelNotice(c.flags, 0, -1, -1, -1, QString(), -1);
        EXPECT_EQ(KivoMapActiveChk(SlotWandrel), 0);
    }
    // The log covers the whole loop: none of the three requests may have left a line, not even a
    // late one from an earlier case.
    EXPECT_TRUE(main.lines[size_t(SlotWandrel)].isEmpty());
}

// PostPet is found but not registered: the family is told what registers
// it here, and once the pet list is imported as that says (the import
// menu's road, the file chosen in PostPet's pet room), PostPet counts as
// registered: switched on, the pet is started in PostPet's folder and
// nothing is told.
TEST_F(PetGatingFixture, ThePetNotShownForPostPetSaysTheRoadThatRegistersIt) {
    QTemporaryDir postPet;
    ASSERT_TRUE(postPet.isValid());
    const QString folder = postPet.path() + QLatin1Char('/');
    {
        // The braces close the stub before anything looks for it. It is made executable and its
        // folder goes to the front of PATH, where PostPetExistChk has to find it.
        QFile program(folder + QStringLiteral("PostPet20.exe"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly) && program.write("#!/bin/sh\n") > 0);
        ASSERT_TRUE(program.setPermissions(program.permissions() | QFile::ExeOwner));
    }
    ASSERT_TRUE(QDir().mkpath(folder + PexoImport::kPetRoom));
    const QString petList = folder + PexoImport::kPetRoom + QLatin1Char('/') + PexoImport::kPetList;
    {
        Table pets;
        AllDEF::SetTableColumns(TableKinds::kPexo, pets);
        pets.setCell(pets.addRow(QStringLiteral("もも")), PexoRow::kPetKind, QStringLiteral("BEAR"));
        ASSERT_TRUE(LVBaseModule::SaveTableFile(pets, petList, 1, -1));
    }
    kivotest::ScopedEnvironment path{"PATH"};
    path.set(postPet.path() + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    ASSERT_NE(TreeModule::PostPetExistChk(), 0);
    QStringList told;
    // Starts from empty hooks instead of a copy, so of all hooks only the notice is answered here.
    MainProgramHooks hooks;
    hooks.notice = [&told](const QString& text) { told << text; };
    InstallMainProgramHooks(hooks);
    // Also runs when an ASSERT leaves the test early. Being declared after the list, it removes
    // the hook before the list is destroyed.
    const auto undo = qScopeGuard([] {
        InstallMainProgramHooks({});
        TreeModule::WandrelSwitchedOn();
    });

    TreeModule::WandrelNotice(1, 1, -1, -1, -1, QStringLiteral("BEAR"), -1);
    ASSERT_EQ(told.size(), 1);
    for (const QString& road : {QStringLiteral("ﾌｧｲﾙ → ｲﾝﾎﾟｰﾄ → ﾒｰﾗｰ(Pexo形式)"), PexoImport::kPetRoom, PexoImport::kPetList})
        EXPECT_TRUE(told[0].contains(road)) << told[0].toStdString();
    EXPECT_FALSE(told[0].contains(QStringLiteral("ﾒｰﾗｰ登録"))) << "a plain mail client is no PostPet";

    PexoImport::Links links;
    // Takes the place of the file dialog: whatever is suggested, the prepared pet list is the
    // answer.
    links.choosePetList = [&](const QString&, const QString&) { return petList; };
    ASSERT_TRUE(PexoImport::PexoMailerImport(true, links));
    ASSERT_EQ(mailers.rowCount(), 1);
    EXPECT_EQ(mailers.cell(1, MailerRow::kMailerType), QStringLiteral("1")) << "a PostPet row";
    // The chosen file lies in the pet room below the PostPet folder. The row must hold the folder
    // above that room, with its closing slash.
    EXPECT_EQ(mailers.cell(1, MailerRow::kFolder), folder);
    TreeModule::WandrelSwitchedOn();
    // The same request as before the import; a count still at 1 means that nothing was told this
    // time.
    TreeModule::WandrelNotice(1, 1, -1, -1, -1, QStringLiteral("BEAR"), -1);
    EXPECT_EQ(told.size(), 1) << "registered, yet told: " << told.join(QStringLiteral(" / ")).toStdString();
}

TEST(CompanionAsksPresence, PostPetIsAbsentAndTheChartsArePresent) {
    // Absence is 0. The charts are held to exactly -1, not just to a value other than zero.
    EXPECT_EQ(TreeModule::PostPetExistChk(), 0);
    EXPECT_EQ(TreeModule::ChartOcxExistChk(), -1);
}

}  // namespace

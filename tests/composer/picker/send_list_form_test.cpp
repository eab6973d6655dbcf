// The recipient picker without its window: the list built from the user
// table, the address book and the user tree; ticks into To and Cc and the
// texts a confirm gives; completion of typed texts with the candidate
// choice; the list cache and when it is reused; the search and the buttons.
#include "composer/picker/send_list_form.h"
#include "composer/window/compose_texts.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/rows/tree_node_row.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "platform/cp932.h"
#include "tests/composer/picker/picker_station.h"
#include "tests/support/temp_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace ComposePicker;

// Reads the literal as UTF-8; the Japanese names and texts below depend on it.
QString U(const char* text) { return QString::fromUtf8(text); }

class SendListFormTest : public ::testing::Test {
protected:
    // Both settings get known values before any form exists, so the history checked at the end of
    // the search test starts empty.
    void SetUp() override {
        SettingsStore::SaveSetting(U("QOR_MailS"), U("MailSendFrm"), U("宛先詳細モード"), U("0"));
        SettingsStore::SaveSetting(U("QOR_MailS"), U("MailSendFrm"), U("検索文字"), QString());
        pickertest::WriteFamily(folder);
    }

    void writeUsers(std::initializer_list<pickertest::UserSpec> users) { pickertest::WriteUsers(folder, users); }

    // Sets a file's modification time back, since the choice between cache and tables rests on
    // which is newer. The file must be open for setFileTime, and ReadWrite opens it without
    // truncating. A failed ASSERT leaves only this helper; the calling test goes on.
    void age(const char* name, int seconds) {
        QFile file(folder.file(U(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
    }

    // Builds a form whose links answer from the fixture instead of a window and a keyboard. The
    // lambdas read the members when they are called, so a test may set candidateAnswer, whileShown
    // or shift after make(). They hold this, so a form must not outlive the fixture.
    std::unique_ptr<SendListform> make() {
        PickerLinks links;
        links.chooseCandidate = [this](const QStringList& candidates) {
            shownCandidates = candidates;
            return candidateAnswer;
        };
        links.showModal = [this] {
            // Plays the user while the window would be open. It is tested first because calling an
            // empty std::function throws.
            if (whileShown) whileShown();
        };
        links.shiftDown = [this] { return shift; };
        links.setState = [this](int s) { state = s; };
        return std::make_unique<SendListform>(pickertest::FilesIn(folder), links);
    }

    // Finds a line by its nickname plus the first space of the padding, so 家族 does not hit 家族ML; a
    // nickname followed straight by a tab is not found. The -1 for a missing one must not be used
    // as an index, hence the asserts before some uses.
    int lineOf(const SendListform& form, const char* nick) const {
        for (int i = 0; i < int(form.SendList.size()); ++i)
            if (form.SendList[i].text.startsWith(U(nick) + u' ')) return i;
        return -1;
    }

    kivotest::TempProgramFolder folder;
    QStringList shownCandidates;
    // Counted from 1: 2 takes the second candidate, while 0 (closed) and -1 (cancelled) both take
    // none.
    int candidateAnswer = 0;
    std::function<void()> whileShown;
    bool shift = false;
    // Last value the form reported: 1 after Load, 2 after a confirm, 0 after Unload; -1 means
    // nothing was reported yet.
    int state = -1;
};

TEST_F(SendListFormTest, TheListHoldsUsersGroupsAndTheBookWithTheirAffiliationAndNoWildcards) {
    auto form = make();
    form->Load();
    EXPECT_EQ(state, 1);
    EXPECT_EQ(TableList(MailBoxes::kUsers), &form->Users) << "the compose windows read the table loaded here";
    QStringList nicks;
    for (const PickerLine& line : form->SendList) nicks << line.text.section(u' ', 0, 0).section(u'\t', 0, 0);
    EXPECT_EQ(nicks, (QStringList{U("たろう"), U("たろこ"), U("家族"), U("家族ML"), U("歯医者"), U("母")}))
        << "sorted; the row holding a wildcard is left out";
    const QString taro = form->SendList[lineOf(*form, "たろう")].text;
    // The nickname column is 38 - 7 = 31 bytes wide. たろう takes 6 bytes in code page 932 but is 3
    // characters, so 25 spaces follow and the tab stands at index 3 + 25 = 28.
    EXPECT_EQ(taro, PickerLineText(U("たろう"), U("taro@example.jp"), U("友人")));
    // Each of the first two columns is padded to its width less 7 in bytes.
    EXPECT_EQ(taro.indexOf(u'\t'), 38 - 7 - 6 + 3);
    EXPECT_TRUE(form->SendList[lineOf(*form, "家族")].text.endsWith(QString(31, u' ') + U("\t家族")))
        << "a group has no address";
}

TEST_F(SendListFormTest, TicksGiveTheConfirmedTexts) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> ticks;  // nick, list
        const char* to;
        const char* cc;
    } cases[] = {
        {"a user", {{"たろう", 0}}, "\"たろう\" <taro@example.jp>", ""},
        {"a group", {{"家族", 0}}, "\"<家族>\":;", ""},
        {"To and Cc in the order ticked",
         {{"母", 0}, {"歯医者", 1}, {"たろこ", 0}},
         "\"母\" <mother@example.org>,\"たろこ\" <taroko@example.jp>",
         "\"歯医者\" <clinic@example.com>"},
    };
    for (const Case& c : cases) {
        auto form = make();
        // Runs inside SendListStart, once the list is filled and line numbers mean something. It
        // refers to this turn's form, so it has to be set anew in each turn.
        whileShown = [&] {
            for (const auto& [nick, list] : c.ticks) {
                const int line = lineOf(*form, nick);
                ASSERT_GE(line, 0) << nick;
                // MoveCom acts on the line at ListIndex, so that comes first; 0 then adds the line
                // to To and 2 adds it to Cc.
                form->ListIndex = line;
                form->MoveCom(list == 0 ? 0 : 2);
            }
            form->ExeCom();
        };
        // A last argument of 0 goes through showModal; the completion tests pass 1 and need no
        // whileShown. Afterwards RecipientTexts[0] holds To and [1] Cc in the order ticked: 母
        // stands before たろこ although the list has them the other way round.
        EXPECT_TRUE(form->SendListStart(0, 0, QString(), QString(), 0)) << c.name;
        EXPECT_EQ(form->RecipientTexts[0], U(c.to)) << c.name;
        EXPECT_EQ(form->RecipientTexts[1], U(c.cc)) << c.name;
        EXPECT_EQ(state, 2);
    }
}

TEST_F(SendListFormTest, TypedTextsComeBackTickedAndCancelLeavesThem) {
    auto form = make();
    whileShown = [&] {
        EXPECT_TRUE(form->SendList[lineOf(*form, "たろう")].ticked);
        EXPECT_TRUE(form->SendList[lineOf(*form, "家族")].ticked);
        const int stranger = lineOf(*form, "stranger");
        ASSERT_GE(stranger, 0) << "an unregistered address is listed for this start";
        // 1 is the value a line chosen for Cc carries; 128 is added on the line made from an
        // address that is not registered.
        EXPECT_EQ(form->SendList[stranger].data, 1 + 128);
        EXPECT_TRUE(form->SendList[stranger].ticked);
        ASSERT_EQ(form->SelectedList[1].size(), 1u);
        form->EndCom();
    };
    const QString to = U("\"たろう\" <taro@example.jp>,\"<家族>\":;");
    const QString cc = U("stranger@example.net");
    EXPECT_FALSE(form->SendListStart(0, 0, to, cc, 0)) << "a cancel changes nothing";
    EXPECT_EQ(form->RecipientTexts[0], to);

    // The same form is started again after the cancel. This time the confirm names the bare
    // address by the part before its @, so Cc differs from what was passed in.
    whileShown = [&] { form->ExeCom(); };
    EXPECT_TRUE(form->SendListStart(0, 0, to, cc, 0)) << "the bare address comes back named";
    EXPECT_EQ(form->RecipientTexts[0], to) << "registered ones come back as they were";
    EXPECT_EQ(form->RecipientTexts[1], U("\"stranger\" <stranger@example.net>"));

    whileShown = [&] { EXPECT_EQ(lineOf(*form, "stranger"), -1) << "the next start drops the temporary line"; };
    form->SendListStart(0, 0, QString(), QString(), 0);
}

TEST_F(SendListFormTest, CompletionWithNoneOneOrSeveralCandidates) {
    struct Case {
        const char* name;
        const char* typed;
        int answer;  // of the candidate window
        int candidates;
        bool result;
        // Empty together with a false result: a choice that was not made gives no To text, whereas
        // a cancelled picker window leaves the text passed in.
        const char* completed;
    } cases[] = {
        {"one fits", "母", 0, 0, true, "\"母\" <mother@example.org>"},
        {"a part of one nickname", "歯医", 0, 0, true, "\"歯医者\" <clinic@example.com>"},
        {"none fits: kept, named by its local part", "who@example.net", 0, 0, true, "\"who\" <who@example.net>"},
        {"two fit, the second chosen", "たろ", 2, 2, true, "\"たろこ\" <taroko@example.jp>"},
        {"two fit, cancelled", "たろ", -1, 2, false, ""},
        {"two fit, window closed", "たろ", 0, 2, false, ""},
    };
    for (const Case& c : cases) {
        auto form = make();
        // The candidate link is called only when several entries fit, so without clearing, the
        // candidates of an earlier case would be counted for this one.
        shownCandidates.clear();
        candidateAnswer = c.answer;
        EXPECT_EQ(form->SendListStart(0, 0, U(c.typed), QString(), 1), c.result) << c.name;
        EXPECT_EQ(form->RecipientTexts[0], U(c.completed)) << c.name;
        EXPECT_EQ(shownCandidates.size(), c.candidates) << c.name;
        // Candidates come in list order, たろう before たろこ, which is why the answer 2 completes to
        // たろこ.
        if (c.candidates == 2) {
            EXPECT_EQ(shownCandidates,
                      (QStringList{U("\"たろう\" <taro@example.jp>"), U("\"たろこ\" <taroko@example.jp>")}));
        }
    }
}

TEST_F(SendListFormTest, TheCheckCompletesCcWhenToIsEmpty) {
    auto form = make();
    EXPECT_TRUE(form->SendListStart(0, 0, QString(), U("歯医"), 1));
    EXPECT_EQ(form->RecipientTexts[0], QString());
    EXPECT_EQ(form->RecipientTexts[1], U("\"歯医者\" <clinic@example.com>"));
}

TEST_F(SendListFormTest, TheCacheIsWrittenAsAListFileAndReusedWhileTheTablesStand) {
    {
        auto form = make();
        form->Load();
    }
    const QByteArray cache = folder.get(U("sendlist.lst"));
    const QString first = PickerLineText(U("たろう"), U("taro@example.jp"), U("友人"));
    // One list line is one file line in code page 932: the text with its tabs, then "0", both
    // quoted and ended by CR LF. Six line ends match the six lines of the list.
    EXPECT_TRUE(cache.startsWith(Cp932::encode(u'"' + first + QStringLiteral("\",\"0\"\r\n"))))
        << cache.left(80).toHex().toStdString();
    EXPECT_EQ(cache.count("\r\n"), 6);

    // A cache newer than every table is read instead of the tables.
    folder.put(U("sendlist.lst"), Cp932::encode(QStringLiteral("\"only\tcached@example.jp\t\",\"0\"\r\n")));
    // The planted cache was written just now, so all three tables go back a minute; one newer
    // table would be enough to have it passed over.
    for (const char* table : {"user.ini", "address.ini", "TreeUserINF.inf"}) age(table, 60);
    {
        auto form = make();
        form->Load();
        ASSERT_EQ(form->SendList.size(), 1u);
        EXPECT_TRUE(form->SendList[0].text.startsWith(U("only")));
        // Only ordinary users: the list is built again, without the book and the mailing list.
        form->SendListStart(0, 1, QString(), QString(), 1);
        // Four of the six remain: たろう, たろこ, 家族 and 母. The planted one-line cache is not reused for
        // a start that asks for a different range of users.
        EXPECT_EQ(form->SendList.size(), 4u);
        EXPECT_EQ(lineOf(*form, "歯医者"), -1);
        EXPECT_EQ(lineOf(*form, "家族ML"), -1);
        EXPECT_EQ(folder.get(U("sendlist.lst")).count("\r\n"), 4) << "and written again";
    }
    // A table newer than the cache: built from the tables.
    age("sendlist.lst", 120);
    {
        // The cache still holds the four lines written above but is now 120 seconds old against
        // the tables' 60, so six lines can only come from the tables.
        auto form = make();
        form->Load();
        EXPECT_EQ(form->SendList.size(), 6u);
    }
}

TEST_F(SendListFormTest, AChangedUserTableIsReadAgainOnRestartKeepingTheSelection) {
    auto form = make();
    whileShown = [&] { form->ExeCom(); };
    form->SendListStart(0, 0, U("\"母\" <mother@example.org>"), QString(), 0);
    writeUsers({{"母", "mother@example.org", "", "", "0"}, {"父", "father@example.org", "", "", "0"}});
    QFile file(folder.file(U("user.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Set a minute ahead, so the table counts as newer even when both writes fall within one tick
    // of the file clock.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    form->ReStartCom();
    EXPECT_GE(lineOf(*form, "父"), 0);
    ASSERT_EQ(form->SelectedList[0].size(), 1u);
    EXPECT_TRUE(form->SelectedList[0][0].text.startsWith(U("母")));
}

// The affiliations follow a tree written anew; of two nodes with one key the
// first names it, for the list, the groups and a typed recipient alike.
TEST_F(SendListFormTest, AChangedTreeGivesTheNewAffiliationsTheFirstNodeOfAKeyWinning) {
    auto form = make();
    form->Load();
    // TU-2 stands on two rows, 親戚 before 重複; if the last node won, the affiliations expected below
    // as 親戚 would read 重複.
    Table tree;
    AllDEF::SetTableColumns(TableKinds::kTreeNode, tree);
    for (const auto& [name, key] : {std::pair{"学校", "TU-1"}, {"親戚", "TU-2"}, {"重複", "TU-2"}})
        tree.setCell(tree.addRow(U(name)), TreeNodeRow::kMyKey, U(key));
    LVBaseModule::SaveTableFile(tree, folder.file(U("TreeUserINF.inf")), 1, -1);
    QFile file(folder.file(U("TreeUserINF.inf")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    form->ReStartCom();
    EXPECT_EQ(form->SendList[lineOf(*form, "たろう")].text, PickerLineText(U("たろう"), U("taro@example.jp"), U("学校")));
    EXPECT_EQ(form->SendList[lineOf(*form, "母")].text, PickerLineText(U("母"), U("mother@example.org"), U("親戚")));
    EXPECT_EQ(form->SendList[lineOf(*form, "家族")].text, PickerLineText(U("家族"), QString(), U("親戚")));
    form->SendListClick(lineOf(*form, "家族"));
    EXPECT_TRUE(form->MemberShown) << "the group is found by its line";

    const std::size_t lines = form->SendList.size();
    // The typed recipient is turned into line text too. With another node's name in it, it would
    // match no line and a temporary one would raise the count.
    form->SendListStart(0, 0, U("\"母\" <mother@example.org>"), QString(), 1);
    EXPECT_EQ(form->SendList.size(), lines) << "a typed user is found on its line, no temporary one";
    ASSERT_EQ(form->SelectedList[0].size(), 1u);
    EXPECT_EQ(form->SelectedList[0][0].text, PickerLineText(U("母"), U("mother@example.org"), U("親戚")));
}

TEST_F(SendListFormTest, TheButtonsMoveLinesBetweenAndWithinTheLists) {
    auto form = make();
    form->Load();
    for (const char* nick : {"母", "たろう", "たろこ"}) form->SetTicked(lineOf(*form, nick), true);
    const auto texts = [&](int list) {
        QStringList nicks;
        for (const ChosenLine& line : form->SelectedList[list]) nicks << line.text.section(u' ', 0, 0);
        return nicks;
    };
    EXPECT_EQ(texts(0), (QStringList{U("母"), U("たろう"), U("たろこ")}));
    // Row 0 is 母. Moving it down swaps it with たろう, and the index goes along to 1.
    form->SelectedIndex[0] = 0;
    form->Mov3Com(0);  // up at the top: nothing
    form->Mov3Com(1);  // down
    EXPECT_EQ(texts(0), (QStringList{U("たろう"), U("母"), U("たろこ")}));
    EXPECT_EQ(form->SelectedIndex[0], 1);
    // Takes 母 from index 1; たろこ moves up into its place, so the index stays. The list line of 母
    // then carries 1, the value for Cc.
    form->Mov2Com(1);  // the current To line to Cc
    EXPECT_EQ(texts(0), (QStringList{U("たろう"), U("たろこ")}));
    EXPECT_EQ(texts(1), (QStringList{U("母")}));
    EXPECT_EQ(form->SelectedIndex[0], 1) << "the line now at its place";
    EXPECT_EQ(form->SendList[lineOf(*form, "母")].data, 1);
    form->SelectedIndex[0] = 0;
    // Taking a line out of To also clears its tick and makes it the current line of the list.
    form->MoveCom(1);  // out of To
    EXPECT_EQ(texts(0), (QStringList{U("たろこ")}));
    EXPECT_FALSE(form->SendList[lineOf(*form, "たろう")].ticked);
    EXPECT_EQ(form->ListIndex, lineOf(*form, "たろう"));
    form->ExeCom();
    EXPECT_EQ(form->RecipientTexts[0], U("\"たろこ\" <taroko@example.jp>"));
    EXPECT_EQ(form->RecipientTexts[1], U("\"母\" <mother@example.org>"));
}

TEST_F(SendListFormTest, AGroupsMembersShowAndADoubleClickTicksOne) {
    auto form = make();
    form->Load();
    form->SendListClick(lineOf(*form, "家族"));
    EXPECT_TRUE(form->MemberShown);
    EXPECT_EQ(form->MemberCaption, U("メンバー構成表 [家族 : 2]"));
    ASSERT_EQ(form->GrpList.size(), 2);
    form->GrpListDblClick(1);  // taro@example.jp, found by its address
    EXPECT_TRUE(form->SendList[lineOf(*form, "たろう")].ticked);
    form->SendListClick(lineOf(*form, "母"));
    EXPECT_EQ(form->MemberCaption, U("メンバー構成表 [家族 : 2]")) << "a line that is no group leaves the frame";
}

TEST_F(SendListFormTest, TheSearchStepsByColumnAndWrapsBothWays) {
    auto form = make();
    form->Load();
    // The steps share one form, so each starts where the one before stopped. Lines run たろう 0, たろこ
    // 1, 家族 2, 家族ML 3, 歯医者 4, 母 5. The third step goes on from 2, finds nothing up to the end and
    // wraps to 0; the fourth goes back from 0 to 5 and up the list to 1. Column 0 is the nickname,
    // 1 the address, 2 the affiliation.
    struct Step {
        int column;
        const char* text;
        bool backwards;
        const char* lands;  // nickname of the current line after the step
    } steps[] = {
        {0, "たろ", false, "たろう"},          // no current line yet: from the top
        {0, "たろ", false, "たろこ"},          // the next match
        {0, "たろ", false, "たろう"},          // wraps to the top
        {0, "たろ", true, "たろこ"},           // backwards from the first line: on from the last
        {1, "*example.org", false, "母"},
        {2, "友人", false, "たろう"},
        {0, "nobody", false, "たろう"},        // no hit: nothing changes
    };
    for (const Step& s : steps) {
        form->FindOptClick(s.column);
        // SearchCom asks the shiftDown link for its direction, so this must be set before the
        // call.
        shift = s.backwards;
        form->SearchCom(U(s.text));
        EXPECT_EQ(form->ListIndex, lineOf(*form, s.lands)) << s.text;
    }
    EXPECT_EQ(form->SearchCaption, U("ﾆｯｸﾈｰﾑ検索"));
    EXPECT_EQ(form->FindHistory.first(), U("nobody"));
    // Unload saves the history newest first, each text followed by a semicolon. The last text is
    // kept although it found nothing.
    form->Unload();
    EXPECT_EQ(state, 0);
    EXPECT_TRUE(SettingsStore::GetSetting(U("QOR_MailS"), U("MailSendFrm"), U("検索文字"), QString())
                    .startsWith(U("nobody;友人;")));
}

}  // namespace

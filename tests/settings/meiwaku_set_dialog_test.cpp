/*
 * Tests the dialog that keeps the spam subject and sender lists, run without a window in a
 * temporary program folder. Where a list is needed its file is written first; the dialog is then
 * started and edits list 0, the subjects, or list 1, the senders, through regist, check and
 * remove. The results are read from the dialog's entries or, after execute, from the files and the
 * lists the program holds. The callbacks answer 6 to a question, which is how screening gets
 * turned on.
 */
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/list_box.h"
#include "maillib/companions/main_options.h"
#include "platform/cp932.h"
#include "settings/spam/meiwaku_set_dialog.h"
#include "settings/spam/meiwaku_texts.h"
#include "tests/support/temp_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

struct SpamListRecord {
    QStringList messages;
    int questions = 0;
};

SettingsCalls SpamListCalls(SpamListRecord& r) {
    SettingsCalls calls;
    calls.msgOk = [&r](const QString& text, int) { r.messages << text; };
    calls.msgYesNo = [&r](const QString&, int, int) {
        ++r.questions;
        return 6;
    };
    return calls;
}

// Has to run before the dialog or Form_Load reads the lists. A failed ASSERT returns from this
// helper alone, and the calling test goes on.
void PutSpamFile(kivotest::TempProgramFolder& folder, const QString& name, const QString& lines) {
    QFile f(folder.file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Cp932::encode(lines));
}

QStringList Texts(const MeiwakuSetDialog::List& list) {
    QStringList texts;
    for (const auto& e : list.entries) texts << e.text + (e.checked ? "=1" : "=0");
    return texts;
}

struct RegistCase {
    const char* name;
    QString existing;  // file lines of the subject list
    QString text;
    QStringList after;
    int selected;
    bool refused;
};

class SpamListRegist : public ::testing::TestWithParam<RegistCase> {};

TEST_P(SpamListRegist, ANewTextGoesOnTopUncheckedACoveredOneIsRefused) {
    const RegistCase& c = GetParam();
    kivotest::TempProgramFolder folder;
    PutSpamFile(folder, QStringLiteral("meiwaketitle.ini"), c.existing);
    ProxyOptions options;
    SpamListRecord record;
    MeiwakuSetDialog dialog(options, SpamListCalls(record));
    dialog.start(MeiwakuSetDialog::kFromSettings);
    dialog.lists[0].text = c.text;
    dialog.regist(0);
    EXPECT_EQ(Texts(dialog.lists[0]), c.after);
    EXPECT_EQ(dialog.lists[0].selected, c.selected);
    EXPECT_EQ(record.messages, c.refused ? QStringList{MeiwakuTexts::kRegistered} : QStringList{});
}

// A text is refused when an entry covers it, and the covering entry gets selected: old sits at
// index 1, so 1 is expected. Both *sale* and plain sale cover big sale today. An empty entry
// covers an empty text but not hello, which is still taken. New texts go to index 0, unchecked.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpamListRegist,
    ::testing::Values(
        RegistCase{"New", "\"old\",\"1\"\r\n", "new", {"new=0", "old=1"}, 0, false},
        RegistCase{"Same", "\"a\",\"0\"\r\n\"old\",\"1\"\r\n", "old", {"a=0", "old=1"}, 1, true},
        RegistCase{"WordBetweenStars", "\"*sale*\",\"0\"\r\n", "big sale today", {"*sale*=0"}, 0, true},
        RegistCase{"ContainedWord", "\"sale\",\"0\"\r\n", "big sale today", {"sale=0"}, 0, true},
        RegistCase{"EmptyIntoAList", "\"x\",\"0\"\r\n", "", {"=0", "x=0"}, 0, false},
        RegistCase{"EmptyTwice", "\"\",\"0\"\r\n", "", {"=0"}, 0, true},
        RegistCase{"EmptyEntryDoesNotCover", "\"\",\"0\"\r\n", "hello", {"hello=0", "=0"}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpamListDialog, ExecuteWritesTheFlagsAndReloadsTheScreeningsLists) {
    kivotest::TempProgramFolder folder;
    PutSpamFile(folder, QStringLiteral("meiwakefrom.ini"), QStringLiteral("\"a@spam.example\",\"0\"\r\n"));
    ItemForm data;
    data.Form_Load();
    ASSERT_EQ(SpamList(1)->count(), 1);
    ProxyOptions options;
    SpamListRecord record;
    MeiwakuSetDialog dialog(options, SpamListCalls(record));
    // Set before start, this text makes start select the matching entry.
    dialog.lists[1].text = QStringLiteral("a@spam.example");
    dialog.start(MeiwakuSetDialog::kFromSettings);
    EXPECT_EQ(dialog.lists[1].selected, 0);
    dialog.check(1, 0, true);
    dialog.lists[0].text = QStringLiteral("*win*");
    dialog.regist(0);
    // The first call empties the list; the second finds nothing to remove and must leave the
    // dialog usable.
    dialog.remove(1);
    dialog.remove(1);
    dialog.lists[1].text = QStringLiteral("b@spam.example");
    dialog.regist(1);
    dialog.check(1, 0, true);
    dialog.execute();
    EXPECT_EQ(record.questions, 0);

    ListBox subjects, senders;
    AllDEF::ListBoxFileLoad(subjects, SpamListFileName(0));
    AllDEF::ListBoxFileLoad(senders, SpamListFileName(1));
    ASSERT_EQ(senders.count(), 1);
    EXPECT_EQ(senders.text(0), QStringLiteral("b@spam.example"));
    // itemData holds the check: 1 for the sender checked before execute, 0 for the subject left
    // unchecked.
    EXPECT_EQ(senders.itemData(0), 1);
    ASSERT_EQ(subjects.count(), 1);
    EXPECT_EQ(subjects.itemData(0), 0);
    // The program's own lists must follow at once, with no new Form_Load.
    ASSERT_EQ(SpamList(0)->count(), 1);
    EXPECT_EQ(SpamList(0)->text(0), QStringLiteral("*win*"));
    ASSERT_EQ(SpamList(1)->count(), 1);
    EXPECT_EQ(SpamList(1)->itemData(0), 1);
}

TEST(SpamListDialog, OpenedFromAMailWithScreeningOffAsksToTurnItOn) {
    kivotest::TempProgramFolder folder;
    // From a mail with screening off, both execute and cancel ask once, and the answer 6 sets the
    // mode to 1. With screening on, or opened from the settings, there is no question and the mode
    // stays.
    const struct {
        int mode;
        int spamMode;
        bool execute;
        int questions;
        int after;
    } cases[] = {{MeiwakuSetDialog::kFromMail, 0, true, 1, 1},
                 {MeiwakuSetDialog::kFromMail, 0, false, 1, 1},
                 {MeiwakuSetDialog::kFromMail, 1, false, 0, 1},
                 {MeiwakuSetDialog::kFromSettings, 0, true, 0, 0},
                 {MeiwakuSetDialog::kFromSettings, 0, false, 0, 0}};
    for (const auto& c : cases) {
        ProxyOptions options;
        options.spamMode = c.spamMode;
        SpamListRecord record;
        MeiwakuSetDialog dialog(options, SpamListCalls(record));
        dialog.start(c.mode);
        c.execute ? dialog.execute() : dialog.cancel();
        EXPECT_EQ(record.questions, c.questions) << c.mode << c.execute;
        EXPECT_EQ(options.spamMode, c.after) << c.mode << c.execute;
    }
}

}  // namespace

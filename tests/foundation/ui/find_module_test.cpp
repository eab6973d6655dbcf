/*
 * Checks the search in a text control and the search history of a combo box. A search starts at a
 * position counted from 1, selects and marks the match, and returns the position to start from
 * next time, so a caller repeats it by handing that number back. The history is filled from
 * entries, joined into one text for the settings store and split again on loading. The split of a
 * text at its first separator is checked last.
 */
#include "foundation/ui/find_module.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTextCursor>
#include <QTextEdit>

namespace {

struct Mark {
    bool red;
    bool bold;
    bool underlined;
};

// The format of the character at a 0-based position.
Mark markAt(QTextEdit& edit, int position) {
    // A cursor of its own on the document, so that reading a format does not disturb the selection
    // the tests check.
    QTextCursor cursor(edit.document());
    cursor.setPosition(position + 1);  // the format of the character before the cursor
    const QTextCharFormat f = cursor.charFormat();
    return {f.foreground().color() == QColor(255, 0, 0), f.fontWeight() == QFont::Bold, f.fontUnderline()};
}

struct FindCase {
    const char* name;
    const char* text;
    const char* search;
    // Counts from 1, unlike selectionStart; a start past the end searches from the beginning.
    int start;
    // 0 ignores case, 4 heeds it.
    int options;
    int selectionStart;  // 0-based, -1 when nothing is found
    // One past the match, counted from 1: "abc" at 0 to 2 gives 4. When that lies beyond the text
    // it goes back to 1, as in "abcabc" with the match at 3, where 7 exceeds the length of 6. 0
    // says nothing was found.
    int next;
};

class FindInText : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindInText, SelectsMarksAndGivesTheNextStart) {
    const FindCase& c = GetParam();
    QTextEdit edit;
    edit.setPlainText(QString::fromUtf8(c.text));
    EXPECT_EQ(FindModule::FindInText(&edit, QString::fromUtf8(c.search), c.start, c.options), c.next);
    // Without a match there is no position to check, so the test looks for a stray selection or
    // mark and ends here.
    if (c.selectionStart < 0) {
        EXPECT_FALSE(edit.textCursor().hasSelection());
        EXPECT_FALSE(markAt(edit, 0).bold);
        return;
    }
    EXPECT_EQ(edit.textCursor().selectionStart(), c.selectionStart);
    EXPECT_EQ(edit.textCursor().selectedText().size(), QString::fromUtf8(c.search).size());
    const Mark mark = markAt(edit, c.selectionStart);
    EXPECT_TRUE(mark.red && mark.bold && mark.underlined);
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8(c.text));  // marks only, text unchanged
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindInText,
    ::testing::Values(FindCase{"first_match", "abc abc", "abc", 1, 0, 0, 4},
                      FindCase{"adjacent_next_match", "abcabc", "abc", 4, 0, 3, 1},
                      FindCase{"ignores_case", "Hello World", "world", 1, 0, 6, 1},
                      FindCase{"match_case_option", "World world", "world", 1, 4, 6, 1},
                      FindCase{"wraps_around", "abc def", "abc", 3, 0, 0, 4},
                      FindCase{"start_beyond_end", "abc def", "def", 99, 0, 4, 1},
                      FindCase{"japanese", "受信メールの検索", "メール", 1, 0, 2, 6},
                      FindCase{"not_found", "abc", "xyz", 1, 0, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindInText, NotFoundLeavesTheSelectionAsItWas) {
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("abc def"));
    QTextCursor cursor(edit.document());
    cursor.setPosition(1);
    // Moves the end and keeps the anchor at 1, which selects "bc".
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    EXPECT_EQ(FindModule::FindInText(&edit, QStringLiteral("zzz"), 1, 0), 0);
    EXPECT_EQ(edit.textCursor().selectionStart(), 1);
    EXPECT_EQ(edit.textCursor().selectionEnd(), 3);
}

QStringList entries(const QComboBox& combo) {
    QStringList list;
    for (int i = 0; i < combo.count(); ++i) list << combo.itemText(i);
    return list;
}

TEST(FindHistory, AddingMovesAnEntryEqualButForCaseToTheTop) {
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QStringLiteral("x"), QStringLiteral("abc"), QStringLiteral("y")});
    // The entry takes the new spelling and goes to the top, instead of standing there twice; x and
    // y keep their order.
    FindModule::FindHistoryAdd(&combo, QStringLiteral("ABC"));
    EXPECT_EQ(entries(combo), (QStringList{"ABC", "x", "y"}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("ABC"));
}

TEST(FindHistory, SavesTenEntriesEachFollowedBySeparator) {
    QComboBox combo;
    for (int i = 1; i <= 12; ++i) combo.addItem(QString::number(i));
    // Entries 11 and 12 are dropped. The last entry kept has a separator too, so the joined text
    // ends in an empty part that loading must skip.
    EXPECT_EQ(FindModule::FindHistoryJoin(&combo, QStringLiteral(";")), QStringLiteral("1;2;3;4;5;6;7;8;9;10;"));
}

TEST(FindHistory, LoadsTenNonEmptyParts) {
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    // Twelve parts with text and one empty part between them: the empty one does not count towards
    // the ten, k and l fall away, and "old" is replaced.
    FindModule::FindHistoryLoad(&combo, QStringLiteral("a;;b;c;d;e;f;g;h;i;j;k;l;"));
    EXPECT_EQ(entries(combo), (QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}));
}

TEST(FindHistory, KeptInTheSettingsStoreUnderTheWindowName) {
    QComboBox combo;
    combo.addItems({QStringLiteral("検索"), QStringLiteral("mail")});
    FindModule::FindHistoryStore(&combo, QStringLiteral("MailBoxForm"));
    EXPECT_EQ(SettingsStore::GetSetting(SettingsNames::kAppOstrel, QStringLiteral("MailBoxForm"),
                                        SettingsNames::kKeyFindHistory),
              QStringLiteral("検索;mail;"));
    // A second, empty box, so its entries can come from the store alone.
    QComboBox restored;
    FindModule::FindHistoryRestore(&restored, QStringLiteral("MailBoxForm"));
    EXPECT_EQ(entries(restored), entries(combo));
}

// An empty rest does not tell whether there was a separator: "abc" and "a;" both give one.
struct SplitCase {
    const char* name;
    QString text;
    QString head;
    QString rest;
};

class TextSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TextSplit, SplitsAtTheFirstSeparator) {
    // Holds a text beforehand to show that head is overwritten even when the input is empty.
    QString head = QStringLiteral("stale");
    EXPECT_EQ(FindModule::TextSplit(GetParam().text, head, QStringLiteral(";")), GetParam().rest);
    EXPECT_EQ(head, GetParam().head);
}

INSTANTIATE_TEST_SUITE_P(Table, TextSplit,
                         ::testing::Values(SplitCase{"empty", "", "", ""}, SplitCase{"split", "a;b;c", "a", "b;c"},
                                           SplitCase{"no_separator", "abc", "abc", ""},
                                           SplitCase{"separator_last", "a;", "a", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

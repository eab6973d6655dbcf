// The list-column chooser's rules: the rows a stored text opens with, the
// digits 登録 writes, the key column that cannot be hidden, and the kinds
// that close the chooser at once.
#include "foundation/tables/table.h"
#include "settings/columns/out_set.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

class OutSetRulesTest : public ::testing::Test {
protected:
    // The links stand in for the program: texts are kept by kind, and kind 16 gets a list without
    // columns, every other kind the five columns.
    void SetUp() override {
        for (const char* head : {"ﾆｯｸﾈｰﾑ", "ｱｶｳﾝﾄ名", "SMTPｻｰﾊﾞｰ", "POP3ｻｰﾊﾞｰ", "ﾄﾞﾒｲﾝ"})
            fiveColumns.addColumn(QString::fromUtf8(head));
        OutSetLinks links;
        links.text = [this](int kind) { return texts.value(kind); };
        links.setText = [this](int kind, const QString& text) { texts[kind] = text; };
        links.list = [this](int kind) -> const Table* { return kind == 16 ? &noColumns : &fiveColumns; };
        links.redraw = [this](int kind) { redrawn.append(kind); };
        links.beep = [this] { ++beeps; };
        links.refuse = [this](const QString& text) { refusals.append(text); };
        rules = std::make_unique<OutSet>(links);
    }

    std::vector<bool> checks() const {
        std::vector<bool> c;
        for (const OutSet::Row& r : rules->rows()) c.push_back(r.checked);
        return c;
    }

    Table fiveColumns, noColumns;
    QMap<int, QString> texts;
    QList<int> redrawn;
    QStringList refusals;
    int beeps = 0;
    // Declared last, so it is destroyed before the tables and texts its links reach through the
    // fixture.
    std::unique_ptr<OutSet> rules;
};

TEST_F(OutSetRulesTest, StoredTextsOpenAndStoreAsDigits) {
    struct Case {
        const char* stored;
        std::vector<bool> checked;
        int key;
        void (*edit)(OutSet&);
        const char* written;
        bool redraws;
    };
    // In these cases the written digit comes out as checked plus key: a checked key gives 2,
    // another checked row 1, a hidden one 0. So 111 opens with row 1 as key, as no digit is above
    // 1, and is written 21100. The empty text checks no row; its key row 1 is unchecked and gives
    // 1, so 10000.
    const Case cases[] = {
        // A short text hides the rest; the key digit is written as 2.
        {"111", {true, true, true, false, false}, 1, nullptr, "21100", true},
        {"12101", {true, true, true, false, true}, 2, nullptr, "12101", false},
        // Another key: 2 at the new place, 1 at the old.
        {"21100", {true, true, true, false, false}, 1, [](OutSet& s) { s.OptionClick(3); }, "11200", true},
        // A hidden row's option is disabled and cannot become the key.
        {"21100", {true, true, true, false, false}, 1, [](OutSet& s) { s.OptionClick(4); }, "21100", false},
        {"21100", {true, true, true, false, false}, 1,
         [](OutSet& s) {
             s.CheckClick(5, true);
             s.CheckClick(2, false);
         },
         "20101", true},
        // Any digit above 1 marks the key.
        {"11191", {true, true, true, true, true}, 4, nullptr, "11121", true},
        {"", {false, false, false, false, false}, 1, nullptr, "10000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        texts[9] = QString::fromLatin1(c.stored);
        redrawn.clear();
        // The same rules object is started anew for each stored text, although the case before has
        // closed it.
        ASSERT_TRUE(rules->Start(9));
        EXPECT_EQ(rules->title(), QStringLiteral("アカウント表示項目"));
        EXPECT_EQ(checks(), c.checked);
        EXPECT_EQ(rules->keyRow(), c.key);
        for (const OutSet::Row& r : rules->rows()) EXPECT_EQ(r.optionEnabled, r.checked);
        if (c.edit) c.edit(*rules);
        rules->ExeClick();
        EXPECT_TRUE(rules->closed());
        EXPECT_EQ(texts[9], QString::fromLatin1(c.written));
        // The list is redrawn just when the written text differs from the stored one: 12101 comes
        // back the same and causes no redraw.
        EXPECT_EQ(redrawn, c.redraws ? QList<int>{9} : QList<int>{});
    }
    EXPECT_EQ(rules->rows()[1].caption, QString::fromUtf8("ｱｶｳﾝﾄ名"));
}

TEST_F(OutSetRulesTest, TheKeyColumnCannotBeHidden) {
    // The 2 in second place makes row 2 the key; rows count from 1 in the calls but from 0 in
    // rows().
    texts[11] = QStringLiteral("121");
    ASSERT_TRUE(rules->Start(11));
    rules->CheckClick(2, false);
    EXPECT_TRUE(rules->rows()[1].checked);
    EXPECT_TRUE(rules->rows()[1].optionEnabled);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(refusals, QStringList{QStringLiteral("主キーに設定されている項目は非表示にはできません！")});
    rules->CheckClick(1, false);  // not the key: hidden
    EXPECT_FALSE(rules->rows()[0].checked);
    // Still 1: hiding a row that is not the key gives no beep.
    EXPECT_EQ(beeps, 1);
}

TEST_F(OutSetRulesTest, CancelAndKindsWithoutAListChangeNothing) {
    texts[10] = QStringLiteral("111");
    ASSERT_TRUE(rules->Start(10));
    rules->CheckClick(3, false);
    // The change to row 3 is dropped with the cancel, so the stored text stays.
    rules->CancelClick();
    EXPECT_TRUE(rules->closed());
    EXPECT_EQ(texts[10], QStringLiteral("111"));
    // Start itself has to refuse these kinds, since the links would give them the five columns.
    for (int kind : {4, 5, 6, 12, 18, 20, -1}) EXPECT_FALSE(rules->Start(kind)) << kind;
    EXPECT_FALSE(rules->Start(16)) << "a list without columns";
    EXPECT_TRUE(rules->closed());
    EXPECT_TRUE(redrawn.isEmpty());
}

}  // namespace

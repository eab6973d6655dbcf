// Saved-mail file names: the double-byte forms, the length cuts (the
// character estimate, then the file system's bytes) and the reader.
#include "foundation/tables/rows/mail_row.h"
#include "foundation/text/wide_text.h"
#include "store/tree/saved_mail_names.h"
#include "tests/store/folder_station.h"

#include <gtest/gtest.h>

namespace {

// Checks how a mail's date, subject, sender and recipient are packed into a file name and read out
// again. A row's text is turned into double-byte forms, since signs such as / cannot stand in a
// file name. The fields are then joined and shortened, by an estimate in characters and by their
// bytes in UTF-8. The reader takes the name apart at its @ markers, and the length tests use it to
// see how much of each field was kept.
const QString kNamesDate = QStringLiteral("2002/08/31 11:43:21");

TEST(WideText, SingleByteFormsAndBack) {
    // Each pair is checked both ways, so nothing may get lost. A single-byte kana and its voice
    // mark are two characters that become one: the twelve of the second pair become seven. Kanji
    // and hiragana pass through unchanged.
    struct WideCase {
        QString narrow;
        QString wide;
    } cases[] = {
        {QStringLiteral("abc:?/\\*\"<>|@"), QStringLiteral("ａｂｃ：？／＼＊＂＜＞｜＠")},
        {QStringLiteral("ｶﾞｷﾞﾊﾟｳﾞﾎﾟｯﾄ"), QStringLiteral("ガギパヴポット")},
        {QStringLiteral("ｱ ｲ｡"), QStringLiteral("ア　イ。")},
        {QStringLiteral("漢字とかな"), QStringLiteral("漢字とかな")},
        {QStringLiteral("ﾞ"), QStringLiteral("゛")},
    };
    for (const WideCase& c : cases) {
        EXPECT_EQ(AllDEF::WideText(c.narrow), c.wide) << c.narrow.toStdString();
        EXPECT_EQ(AllDEF::NarrowText(c.wide), c.narrow) << c.wide.toStdString();
    }
}

TEST(SavedMailName, TheCharacterEstimateCutsOneField) {
    // With 100, 10 and 10 characters the subject is cut to 81. Three fields of 40 cost the subject
    // alone, down to 21, while with three of 50 the subject stays whole and the other two fall to
    // 30.
    struct CutCase {
        int subject, sender, recipient;  // lengths given
        int subjectKept, senderKept, recipientKept;
    } cases[] = {
        {100, 10, 10, 81, 10, 10}, {15, 50, 60, 15, 50, 31}, {40, 40, 40, 21, 40, 40},
        {50, 50, 50, 50, 30, 30},  {10, 120, 10, 10, 61, 10}, {20, 20, 20, 20, 20, 20},
    };
    for (const CutCase& c : cases) {
        QString subject, date, sender, recipient;
        const QString name = TreeModule::SavedMailName(kNamesDate, QString(c.subject, u's'), QString(c.sender, u'f'),
                                                       QString(c.recipient, u'r'));
        ASSERT_EQ(TreeModule::ParseSavedMailFileName(name, subject, date, sender, recipient, 0), -1) << name.toStdString();
        EXPECT_EQ(date, kNamesDate);
        EXPECT_EQ(subject.size(), c.subjectKept) << c.subject;
        EXPECT_EQ(sender.size(), c.senderKept) << c.sender;
        EXPECT_EQ(recipient.size(), c.recipientKept) << c.recipient;
    }
}

TEST(SavedMailName, LongJapaneseFieldsFitTheFileSystem) {
    // These characters take three bytes each in UTF-8, so a name short enough in characters can
    // still be too long in bytes. For 3, 3 and 200 the cut by characters is enough.
    struct LongCase {
        int subject, sender, recipient;
        bool bytesCut;  // the estimate's cut alone leaves it too long
    } cases[] = {{200, 100, 100, true}, {100, 10, 10, true}, {15, 50, 60, true}, {3, 3, 200, false}, {1, 120, 1, true}};
    for (const LongCase& c : cases) {
        const QString subjectIn = QString(c.subject, u'件');
        const QString senderIn = QString(c.sender, u'差');
        const QString recipientIn = QString(c.recipient, u'宛');
        const QString name = TreeModule::SavedMailName(kNamesDate, subjectIn, senderIn, recipientIn);
        EXPECT_LE((name + QStringLiteral(".eml")).toUtf8().size(), TreeModule::kSavedNameMaxBytes) << name.toStdString();
        if (c.bytesCut) {
            // Together with the check above this leaves a window of eight bytes, from 11 to 4
            // below the limit. Characters go whole, three bytes at a time, so an exact fit is not
            // asked for.
            EXPECT_GT(name.toUtf8().size(), TreeModule::kSavedNameMaxBytes - 12) << "cut no further than needed";
        }
        QString subject, date, sender, recipient;
        ASSERT_EQ(TreeModule::ParseSavedMailFileName(name + QStringLiteral(".lzh"), subject, date, sender, recipient, 0), -1);
        EXPECT_TRUE(subjectIn.startsWith(subject) && !subject.isEmpty());
        EXPECT_TRUE(senderIn.startsWith(sender) && !sender.isEmpty());
        EXPECT_TRUE(recipientIn.startsWith(recipient) && !recipient.isEmpty());
    }
    // A character outside the basic plane is never split.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xA7");
    QString many;
    for (int i = 0; i < 100; ++i) many += emoji;
    const QString name = TreeModule::SavedMailName(kNamesDate, many, many, many);
    EXPECT_LE(name.toUtf8().size() + 4, TreeModule::kSavedNameMaxBytes);
    EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << "no broken surrogate";
}

TEST(SavedMailName, FromAMailRow) {
    kivotest::FolderStation station;
    Table& box = station.table(1);
    // The second row has no To, so the Cc is used, and the line break and tab in its subject are
    // dropped. A display name is taken without its quotes; a bare address gives the part before
    // the @. In the third row the @ signs of the subject become double-byte, so they cannot pass
    // for field markers.
    struct RowCase {
        const char* subject;
        const char* from;
        const char* to;
        const char* cc;
        QString name;
    } cases[] = {
        {"Re: what? a/b", "Taro <taro@example.jp>", "hanako@example.jp", "",
         QStringLiteral("@D20020831114321@TＲｅ：　ｗｈａｔ？　ａ／ｂ@FＴａｒｏ@Aｈａｎａｋｏ")},
        {"../../etc\r\n\tpasswd", "\"ｶﾀｶﾅ\" <k@example.jp>", "", "jiro@example.jp",
         QStringLiteral("@D20020831114321@T．．／．．／ｅｔｃｐａｓｓｗｄ@Fカタカナ@Aｊｉｒｏ")},
        {"@A@F@T", "x@y", "z@w", "", QStringLiteral("@D20020831114321@T＠Ａ＠Ｆ＠Ｔ@Fｘ@Aｚ")},
    };
    for (const RowCase& c : cases) {
        const int row = box.addRow(QString::fromUtf8(c.subject));
        box.setCell(row, MailRow::kDate, kNamesDate);
        box.setCell(row, MailRow::kFrom, QString::fromUtf8(c.from));
        box.setCell(row, MailRow::kTo, QString::fromUtf8(c.to));
        box.setCell(row, MailRow::kCc, QString::fromUtf8(c.cc));
        const QString name = TreeModule::SavedMailFileName(box, row);
        EXPECT_EQ(name.toStdString(), c.name.toStdString());
        EXPECT_FALSE(name.contains(u'/'));
    }
    // A row past the end gives an empty name.
    EXPECT_EQ(TreeModule::SavedMailFileName(box, box.rowCount() + 1), QString());
}

TEST(ParseSavedMailFileName, NamesAndOtherFiles) {
    // The result is -1 for a saved-mail name and 0 for another file, whose whole name then becomes
    // the subject. The fourth name lacks @A and the fifth does not start with @D, so neither is
    // taken apart.
    struct ParseCase {
        QString name;
        int narrow;
        int result;
        QString subject, date, sender, recipient;
    } cases[] = {
        {QStringLiteral("@D20020831114321@T件名@F太郎@A花子.lzh"), 0, -1, QStringLiteral("件名"),
         QStringLiteral("2002/08/31 11:43:21"), QStringLiteral("太郎"), QStringLiteral("花子")},
        {QStringLiteral("@D20020831114321@T件名@F太郎@A花子.eml"), 0, -1, QStringLiteral("件名"),
         QStringLiteral("2002/08/31 11:43:21"), QStringLiteral("太郎"), QStringLiteral("花子.eml")},
        {QStringLiteral("@D20020831114321@Tｈｉ：@Fａ@Aｂ"), -1, -1, QStringLiteral("hi:"),
         QStringLiteral("2002/08/31 11:43:21"), QStringLiteral("a"), QStringLiteral("b")},
        {QStringLiteral("@D20020831114321@T件名@F太郎"), 0, 0, QStringLiteral("@D20020831114321@T件名@F太郎"), {}, {}, {}},
        {QStringLiteral("x@D1@T2@F3@A4"), 0, 0, QStringLiteral("x@D1@T2@F3@A4"), {}, {}, {}},
        {QStringLiteral("memo.txt"), 0, 0, QStringLiteral("memo.txt"), {}, {}, {}},
    };
    for (const ParseCase& c : cases) {
        // Starting from old text shows that the reader sets all four outputs, clearing three of
        // them when it answers 0.
        QString subject = QStringLiteral("old"), date = QStringLiteral("old"), sender = QStringLiteral("old"),
                recipient = QStringLiteral("old");
        EXPECT_EQ(TreeModule::ParseSavedMailFileName(c.name, subject, date, sender, recipient, c.narrow), c.result);
        EXPECT_EQ(subject, c.subject) << c.name.toStdString();
        EXPECT_EQ(date, c.date) << c.name.toStdString();
        EXPECT_EQ(sender, c.sender) << c.name.toStdString();
        EXPECT_EQ(recipient, c.recipient) << c.name.toStdString();
    }
}

}  // namespace

/*
 * Checks how the definition files image.ini and image2.ini are loaded, the first into the large
 * and small lists and the second into the tree list, and how list box files are written and read
 * back. The fixture publishes its own three lists, so the loaders fill them and the tests read
 * counts, keys and the global index variables afterwards. Definition files and pictures lie in a
 * temporary folder and must be put there before a loader is called. The tests without the fixture
 * need no published lists.
 */
#include "foundation/tables/image_list.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/list_box.h"
#include "platform/cp932.h"
#include "tests/support/temp_program_folder.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The content has to be in the file before this runs, because a later write would set the time
// back to now. A failed ASSERT leaves only this helper, and the calling test goes on.
void setWritten(const QString& path, const QDate& date) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(date, QTime(12, 0)), QFileDevice::FileModificationTime));
}

class ImageListFileTest : public ::testing::Test {
protected:
    void SetUp() override { PublishImageLists({&large, &small, &tree}); }
    // The published pointers lead to members of the fixture, so they are withdrawn before those
    // members are destroyed.
    void TearDown() override { PublishImageLists({}); }
    // Any bytes will do: without a picture reader only the keys are kept.
    void picture(const QString& name) { folder.put(QStringLiteral("画像/") + name, "picture"); }

    kivotest::TempProgramFolder folder;
    ImageList large, small, tree;
};

TEST_F(ImageListFileTest, AnOldDefinitionFileIsReplacedByTheBuiltInList) {
    const QByteArray edited = "\"TEXT\",\"mine.bmp\"\r\n";
    struct Case {
        const char* file;
        QDate written;
        bool replaced;
    };
    // Each file has its own cut-off day, tested from both sides: an image.ini of 30 May 2002 is
    // replaced and one of 31 May is kept, while for image2.ini the days are 14 and 15 December
    // 2001.
    const Case cases[] = {
        {"image.ini", QDate(2002, 5, 30), true},
        {"image.ini", QDate(2002, 5, 31), false},
        {"image.ini", QDate(2010, 1, 1), false},
        {"image2.ini", QDate(2001, 12, 14), true},
        {"image2.ini", QDate(2001, 12, 15), false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.file);
        folder.put(name, edited);
        setWritten(folder.file(name), c.written);
        if (name == u"image.ini")
            AllDEF::MailImageLoad(folder.path());
        else
            AllDEF::TreeImageLoad(folder.path());
        EXPECT_EQ(folder.get(name) != edited, c.replaced) << c.file << " " << c.written.toString().toStdString();
    }
}

TEST_F(ImageListFileTest, MissingPicturesTakeNullBmpAndLinesWithoutEitherAreSkipped) {
    folder.put(QStringLiteral("image.ini"), "\"TEXT\",\"txt.bmp\"\r\n\"GONE\",\"gone.bmp\"\r\n\"WINDOC\",\"Windoc.bmp\"\r\n");
    picture(QStringLiteral("txt.bmp"));
    picture(QStringLiteral("Windoc.bmp"));
    ASSERT_TRUE(AllDEF::MailImageLoad(folder.path()));
    // Three lines give two pictures, because GONE has neither its own file nor Null.bmp to stand
    // in for it.
    EXPECT_EQ(large.count(), 2);
    EXPECT_EQ(small.count(), 2);

    picture(QStringLiteral("Null.bmp"));
    ASSERT_TRUE(AllDEF::MailImageLoad(folder.path()));
    // The count is 3 and not 5, so a second load starts from empty lists. GONE keeps its place in
    // the file as key 2, counted from 1.
    EXPECT_EQ(large.count(), 3);
    EXPECT_EQ(large.key(2), QStringLiteral("GONE"));
}

TEST_F(ImageListFileTest, ARepeatedKeyEndsTheLoadKeepingWhatCameBefore) {
    folder.put(QStringLiteral("image2.ini"),
               "\"NULL\",\"Null.bmp\"\r\n\"OPENHOLDER\",\"o.ico\"\r\n\"NULL\",\"Null.bmp\"\r\n\"CLOSEHOLDER\",\"c.ico\"\r\n");
    for (const char* name : {"Null.bmp", "o.ico", "c.ico"}) picture(QString::fromLatin1(name));
    // The index is a global that an earlier load may have set, so it is zeroed to show that the
    // line after the repeated NULL was not reached.
    CloseHolderIndex = 0;
    EXPECT_FALSE(AllDEF::TreeImageLoad(folder.path()));
    EXPECT_EQ(tree.count(), 2);
    EXPECT_EQ(OpenHolderIndex, 2);
    EXPECT_EQ(NullImageIndex, 1);
    EXPECT_EQ(CloseHolderIndex, 0);
}

TEST_F(ImageListFileTest, ImageIndexByKey) {
    folder.put(QStringLiteral("image.ini"), "\"TEXT\",\"a.bmp\"\r\n\"BEAR\",\"b.bmp\"\r\n");
    picture(QStringLiteral("a.bmp"));
    picture(QStringLiteral("b.bmp"));
    AllDEF::MailImageLoad(folder.path());
    // The backslashes around a key are ignored but its letter case is not. An unknown key gives 1,
    // so a caller cannot tell it from the first picture.
    const std::pair<const char*, int> cases[] = {{"TEXT", 1}, {"BEAR", 2}, {"\\BEAR\\", 2}, {"bear", 1}, {"NONE", 1}};
    for (const auto& [key, index] : cases) EXPECT_EQ(AllDEF::ImageIndexGet(QString::fromLatin1(key)), index) << key;
}

TEST(ImageListFileRead, FieldsAreTakenInTurn) {
    const auto lines = AllDEF::ImageListFileRead(
        Cp932::encode(u"\"KEY\",\"リアルくま.BMP\"\r\n  \"A\" , \"b c\"\r\nPLAIN,file.bmp\r\n\r\n"));
    // The empty fourth line gives no entry.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], ImageListLine(QStringLiteral("KEY"), QStringLiteral("リアルくま.BMP")));
    EXPECT_EQ(lines[1], ImageListLine(QStringLiteral("A"), QStringLiteral("b c")));
    EXPECT_EQ(lines[2], ImageListLine(QStringLiteral("PLAIN"), QStringLiteral("file.bmp")));
}

TEST(ListBoxFile, EntriesRoundTripWithTheirNumbers) {
    kivotest::TempProgramFolder folder;
    ListBox box;
    box.addItem(QStringLiteral("say \"hi\""), 1);
    box.addItem(QStringLiteral("未承諾広告"), -7);
    const QString path = folder.file(QStringLiteral("meiwaketitle.ini"));
    ASSERT_TRUE(AllDEF::ListBoxFileSave(box, path));
    EXPECT_EQ(folder.get(QStringLiteral("meiwaketitle.ini")),
              Cp932::encode(u"\"say 'hi'\",\"1\"\r\n\"未承諾広告\",\"-7\"\r\n"));

    ListBox loaded;
    loaded.addItem(QStringLiteral("kept"));
    AllDEF::ListBoxFileLoad(loaded, path);
    // Loading adds behind what the box holds, so the rows from the file start at index 1.
    ASSERT_EQ(loaded.count(), 3);
    EXPECT_EQ(loaded.text(1), QStringLiteral("say \"hi\""));
    EXPECT_EQ(loaded.itemData(1), 1);
    EXPECT_EQ(loaded.itemData(2), -7);
}

TEST(ListBoxFile, OddLinesAndMissingFiles) {
    kivotest::TempProgramFolder folder;
    folder.put(QStringLiteral("list.ini"), "\"only text\"\r\nno quotes\r\n\"a\",\"x\"\r\n");
    ListBox box;
    AllDEF::ListBoxFileLoad(box, folder.file(QStringLiteral("list.ini")));
    // The line without quotes is skipped, and a text without a number gets 0.
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemData(0), 0);
    EXPECT_EQ(box.text(1), QStringLiteral("a"));
    AllDEF::ListBoxFileLoad(box, folder.file(QStringLiteral("missing.ini")));
    EXPECT_EQ(box.count(), 2);
}

}  // namespace

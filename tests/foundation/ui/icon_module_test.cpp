/*
 * Checks the filling of the image lists from an image.ini, the picking of a table row's image by
 * file type, and a few text and window routines. The fixture writes two pictures and an index
 * file, publishes three lists and loads them, so its tests start with image 1 from t.bmp and image
 * 2 from b.ico. The other tests stand alone, but some set process-wide state, such as the
 * application version or the mailbox window.
 */
#include "foundation/tables/image_list.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/table.h"
#include "foundation/text/version_text.h"
#include "foundation/ui/icon_module.h"
#include "foundation/ui/picture_reader.h"
#include "foundation/ui/window_routines.h"
#include "tests/support/temp_program_folder.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class FileIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        AllDEF::InstallPictureFiles();
        PublishImageLists({&large, &small, &tree});
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        for (const char* name : {"t.bmp", "b.ico"}) {
            const QString path = folder.file(QStringLiteral("画像/") + QString::fromLatin1(name));
            // The empty file goes first because QImage::save makes no folder, so 画像 must exist
            // before the picture is written over it.
            folder.put(QStringLiteral("画像/") + QString::fromLatin1(name), QByteArray());
            picture.save(path, QString::fromLatin1(name).endsWith(u".ico") ? "ICO" : "BMP");
        }
        folder.put(QStringLiteral("image.ini"), "\"TEXT\",\"t.bmp\"\r\n\"BEAR\",\"b.ico\"\r\n");
        ASSERT_TRUE(AllDEF::MailImageLoad(folder.path()));
        table.addRow(QStringLiteral("row"));
    }
    void TearDown() override {
        // The published pointers lead to members of this fixture, so they are withdrawn before the
        // lists are destroyed.
        PublishImageLists({});
        InstallPictureReader(nullptr);
    }

    kivotest::TempProgramFolder folder;
    ImageList large, small, tree;
    Table table;
};

TEST_F(FileIconTest, PicturesAreReadAndScaledToEachList) {
    ASSERT_EQ(large.count(), 2);
    // Images count from 1. The 8 by 8 source comes out at 32 and at 16, so small pictures are
    // enlarged too.
    EXPECT_EQ(large.picture(2).value<QPixmap>().size(), QSize(32, 32));
    EXPECT_EQ(small.picture(2).value<QPixmap>().size(), QSize(16, 16));
}

TEST_F(FileIconTest, ADamagedPictureEndsTheLoad) {
    folder.put(QStringLiteral("画像/bad.bmp"), "BM not a picture");
    folder.put(QStringLiteral("image.ini"), "\"TEXT\",\"t.bmp\"\r\n\"BAD\",\"bad.bmp\"\r\n\"BEAR\",\"b.ico\"\r\n");
    EXPECT_FALSE(AllDEF::MailImageLoad(folder.path()));
    // The count falls from the fixture's 2 to 1: the new load drops the old images, keeps TEXT,
    // and stops at BAD before it reaches BEAR.
    EXPECT_EQ(large.count(), 1);
}

TEST_F(FileIconTest, RowsGetTheImageOfTheirFileType) {
    // A name without an extension and one of an unknown type both fall back to image 1, and .ppd
    // takes image 2. None of them adds an image.
    const std::pair<const char*, int> cases[] = {{"README", 1}, {"pet.ppd", 2}, {"data.nosuchtype", 1}};
    for (const auto& [name, index] : cases) {
        IconModule::FileIconSet(table, 1, QString::fromLatin1(name));
        EXPECT_EQ(table.largeImage(1), index) << name;
        EXPECT_EQ(table.smallImage(1), index) << name;
    }
    EXPECT_EQ(large.count(), 2);
}

TEST_F(FileIconTest, AKnownTypeIsAddedOnceUnderItsExtension) {
    IconModule::FileIconSet(table, 1, QStringLiteral("notes.txt"));
    ASSERT_EQ(large.count(), 3);
    EXPECT_EQ(large.key(3), QStringLiteral(".txt"));
    EXPECT_EQ(table.largeImage(1), 3);
    EXPECT_FALSE(small.picture(3).value<QPixmap>().isNull());
    // The second .txt name finds the key .txt that the first one added, so it reuses image 3.
    IconModule::FileIconSet(table, 1, QStringLiteral("other.txt"));
    EXPECT_EQ(large.count(), 3);
    EXPECT_EQ(table.smallImage(1), 3);
}

TEST(IconModule, DefaultIconOfAnExtension) {
    QString file;
    int index = -1;
    EXPECT_TRUE(IconModule::DefaultIconGet(QStringLiteral(".html"), file, index));
    EXPECT_EQ(file, QStringLiteral("text-html"));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(IconModule::DefaultIconGet(QStringLiteral(".nosuchtype"), file, index));
    // The extension must come with its dot.
    EXPECT_FALSE(IconModule::DefaultIconGet(QStringLiteral("txt"), file, index));
}

TEST(AllDEFTexts, VersionAndPostPet) {
    QCoreApplication::setApplicationVersion(QStringLiteral("2.10.3"));
    EXPECT_EQ(AllDEF::VersionTextGet(QStringLiteral("Ver")), QStringLiteral("[Ver2.10.3]"));
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_TRUE(AllDEF::VersionTextGet(QString()).startsWith(u'['));
    EXPECT_TRUE(AllDEF::PostPetChk(QStringLiteral("X-Mailer: POSTPET v2")));
    EXPECT_FALSE(AllDEF::PostPetChk(QStringLiteral("Post Pet")));
}

class KeyCatcher : public QWidget {
public:
    int f5 = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F5) ++f5;
    }
};

TEST(WindowRoutines, RefreshKeyReachesOnlyALoadedMailboxWindow) {
    KeyCatcher window;
    // No window is set yet, so this key is dropped and not kept: the count below is 1 after two
    // sends.
    AllDEF::RefreshKeySend();
    AllDEF::MailboxWindowSet(&window);
    AllDEF::RefreshKeySend();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.f5, 1);
    AllDEF::MailboxWindowSet(nullptr);
    AllDEF::RefreshKeySend();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.f5, 1);
}

TEST(WindowRoutines, StartComPressesTheHiddenButtonWithTheMode) {
    QWidget form;
    auto* button = new QPushButton(&form);
    button->setObjectName(QStringLiteral("Start_Com"));
    int started = -1;
    // The mode travels in the button's tag property, which must be set before the click for this
    // slot to read 3.
    QObject::connect(button, &QPushButton::clicked, [&] { started = button->property("tag").toInt(); });
    EXPECT_TRUE(AllDEF::StartComExec(&form, 3));
    EXPECT_EQ(started, 3);
    QWidget plain;
    EXPECT_FALSE(AllDEF::StartComExec(&plain, 3));
}

}  // namespace

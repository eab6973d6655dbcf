// Outlook Express folder files written by their layout, sound and damaged.
#include "maillib/import/outlook/ms_mail.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/text/md5.h"
#include "platform/cp932.h"
#include "tests/maillib/import/outside_fixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace {

using outsidefixtures::Base64;
using outsidefixtures::FileBytes;
using outsidefixtures::Folder;
using outsidefixtures::ImportList;
using outsidefixtures::Manifest;

QJsonObject dbx(const char* name) { return Manifest().value(QStringLiteral("dbx")).toObject().value(QLatin1String(name)).toObject(); }

TEST(MSMail, FolderListsMessagesInIndexOrder) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    const QString path = Folder() + QStringLiteral("Inbox.dbx");
    ImportList list;
    MSMail::ReadDbxFolder(path, list);
    // The record whose slots 3 and 4 both fail to qualify is left out.
    const QJsonArray rows = dbx("store").value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(list.rowCount(), rows.size());
    for (int r = 1; r <= list.rowCount(); ++r) {
        const QJsonObject e = rows[r - 1].toObject();
        EXPECT_EQ(list.cell(r, 27), path);
        EXPECT_EQ(list.cell(r, 29), u' ' + QString::number(e.value(QStringLiteral("pointer")).toInt()));
        EXPECT_FALSE(list.isSelected(r));
        EXPECT_EQ(list.smallImage(r), AllDEF::ImageIndexGet(QStringLiteral("TEXT")));
    }
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(list.isEnabled());
    // The mail columns, and the message id as the digest of the header text.
    EXPECT_EQ(list.cell(1, 0), QStringLiteral("one"));
    EXPECT_EQ(list.cell(1, 2), QStringLiteral("a@example.jp"));
    EXPECT_EQ(list.cell(1, 9), MD5::MD5TextGet(Cp932::decode(Base64(rows[0].toObject().value(QStringLiteral("header"))))));
    EXPECT_EQ(list.cell(1, 23), QStringLiteral(" 12"));
    EXPECT_EQ(list.cell(5, 0), QString::fromUtf16(u"件名"));
}

// Header in one block, an empty line split across two blocks, a pointer in
// the data area, slot 3 instead of 4, no empty line at all.
TEST(MSMail, HeaderReadStopsAtTheFirstEmptyLine) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    QFile file(Folder() + QStringLiteral("Inbox.dbx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QJsonValue& v : dbx("store").value(QStringLiteral("rows")).toArray()) {
        const QJsonObject e = v.toObject();
        const qint64 pointer = e.value(QStringLiteral("pointer")).toInt();
        EXPECT_EQ(MSMail::ReadDbxMessage(file, 0, pointer), Base64(e.value(QStringLiteral("header")))) << pointer;
        EXPECT_EQ(MSMail::ReadDbxMessage(file, 2, pointer), Base64(e.value(QStringLiteral("message")))) << pointer;
    }
}

TEST(MSMail, SaveWritesTheBlockChainUnchanged) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    QTemporaryDir out;
    const QString folder = out.path() + u'/';
    for (const QJsonValue& v : dbx("store").value(QStringLiteral("rows")).toArray()) {
        const QJsonObject e = v.toObject();
        const QString name = QString::number(e.value(QStringLiteral("pointer")).toInt());
        const QString path =
            MSMail::SaveDbxMessage(Folder() + QStringLiteral("Inbox.dbx"), e.value(QStringLiteral("pointer")).toInt(), name, folder);
        ASSERT_EQ(path, folder + name);
        EXPECT_EQ(FileBytes(path), Base64(e.value(QStringLiteral("message")))) << qPrintable(name);
    }
}

TEST(MSMail, SaveRefusesWhatItCannotRead) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    QTemporaryDir out;
    const QString folder = out.path() + u'/';
    const QJsonObject cut = dbx("cut_block");
    const qint64 cutPointer = cut.value(QStringLiteral("pointers")).toArray()[0].toInt();
    struct Case {
        const char* what;
        QString dbx;
        qint64 pointer;
        QString name;
    };
    const Case cases[] = {
        {"missing file", Folder() + QStringLiteral("none.dbx"), 1024, QStringLiteral("a")},
        {"empty name", Folder() + QStringLiteral("Inbox.dbx"), 1024, QString()},
        {"pointer past the end", Folder() + QStringLiteral("Inbox.dbx"), 0x7FFFFFF0, QStringLiteral("b")},
        {"pointer 0", Folder() + QStringLiteral("Inbox.dbx"), 0, QStringLiteral("c")},
        {"block cut by the end of the file", Folder() + QStringLiteral("cut_block.dbx"), cutPointer, QStringLiteral("d")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MSMail::SaveDbxMessage(c.dbx, c.pointer, c.name, folder), QString()) << c.what;
        if (!c.name.isEmpty()) {
            EXPECT_FALSE(QFile::exists(folder + c.name)) << c.what;
        }
    }
}

// A cycle, a back pointer, offsets past the end, truncated blocks, a node
// claiming millions of entries, a chain deeper than any index, and entries
// sharing one record: each walk ends by itself with the messages before the
// damage, and no block is read twice.
TEST(MSMail, DamagedFilesEndQuietly) {
    SKIP_WITHOUT_OUTSIDE_FIXTURES();
    for (const char* name : {"cycle", "back", "past_end", "root_past_end", "truncated", "deep", "cut_block", "shared"}) {
        ImportList list;
        MSMail::ReadDbxFolder(Folder() + QLatin1String(name) + QStringLiteral(".dbx"), list);
        const QJsonArray pointers = dbx(name).value(QStringLiteral("pointers")).toArray();
        ASSERT_EQ(list.rowCount(), pointers.size()) << name;
        for (int r = 1; r <= list.rowCount(); ++r)
            EXPECT_EQ(list.cell(r, 29), u' ' + QString::number(pointers[r - 1].toInt())) << name;
    }
    // The header of the cut message lies before the cut.
    QFile file(Folder() + QStringLiteral("cut_block.dbx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject cut = dbx("cut_block");
    EXPECT_EQ(MSMail::ReadDbxMessage(file, 0, cut.value(QStringLiteral("pointers")).toArray()[0].toInt()),
              Base64(cut.value(QStringLiteral("header"))));
}

TEST(MSMail, MissingFileAddsNothing) {
    ImportList list;
    list.addRow(QStringLiteral("kept"));
    MSMail::ReadDbxFolder(QStringLiteral("/nonexistent/none.dbx"), list);
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_TRUE(list.isVisible());
}

}  // namespace

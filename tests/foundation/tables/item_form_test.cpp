/*
 * Checks what ItemForm does with a program folder between Form_Load and Form_Unload: making
 * folders and default files, filling its tables, repairing user ids, protecting passwords and
 * loading mail boxes on demand. Each test first writes the files it needs, then loads the form and
 * looks at the tables as well as the bytes left in the folder. Tables are reached through global
 * lookups such as TableList, and a changed table is marked with -1 in the global
 * TableChangedFlags. The FolderLayout tests at the end work without a form.
 */
#include "foundation/files/program_folder.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/table_file_scan.h"
#include "foundation/tables/table_loads.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "platform/cp932.h"
#include "platform/data_protection.h"
#include "tests/support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The separator depends on whether the line is still empty. An empty first cell already adds its
// two quotes, so the cells "" and a give "","a" with the comma in place. Quotes inside a cell are
// not replaced, so callers pass cells without them.
QByteArray rowLine(const QStringList& cells) {
    QString line;
    for (const QString& cell : cells) line += QLatin1String(line.isEmpty() ? "\"" : ",\"") + cell + u'"';
    return Cp932::encode(line + QStringLiteral("\r\n"));
}

// A user row of 20 cells with the id, host and mailing-list mark set.
QByteArray userRow(const QString& id, const QString& host = QString(), const QString& mailingList = QString()) {
    QStringList cells(20);
    cells[0] = QStringLiteral("nick");
    cells[3] = host;
    cells[10] = id;
    cells[16] = mailingList;
    return rowLine(cells);
}

QStringList userIds(const ItemForm& form) {
    QStringList ids;
    // Rows count from 1 and columns from 0.
    for (int row = 1; row <= form.UserList.rowCount(); ++row) ids << form.UserList.cell(row, 10);
    return ids;
}

class ItemFormTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Some tests have already unloaded the form themselves, so Form_Unload must stand being
        // called a second time.
        form.Form_Unload();
        TableChangedFlags[8] = 0;
    }
    // The folder is declared before the form so that it is destroyed after it, and the form never
    // outlives its files.
    kivotest::TempProgramFolder folder;
    ItemForm form;
};

TEST_F(ItemFormTest, FirstStartMakesTheFoldersAndDefaultFiles) {
    QDir().mkdir(folder.file(QStringLiteral("音声")));
    ASSERT_TRUE(form.Form_Load());

    for (const char* name : {"受信", "KivoSock", "迷惑", "受信済", "送信", "送信済", "圧縮", "削除", "メモ帳", "保存",
                             "WORK", "署名"}) {
        EXPECT_TRUE(QFileInfo(folder.file(QString::fromUtf8(name))).isDir()) << name;
    }
    // A first start makes no picture folder, and it writes no mailer.ini because no program lookup
    // is installed in this test.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("画像"))));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("mailer.ini"))));

    const QString sounds = folder.path() + QStringLiteral("音声/");
    const QByteArray wav = folder.get(QStringLiteral("wavinfo.ini"));
    // The 31 lines are ids 0001 to 0007 for the events and 0100 to 0123 for the 24 hours, which
    // follow directly after 0007.
    EXPECT_EQ(wav.count("\r\n"), 31);
    // Builds one expected line with the full path of the sound file. All five values go into one
    // arg call, so a percent sign in the folder path cannot be taken for a placeholder.
    const auto row = [&](const char* name, const char* file, const char* id, const char* mode) {
        return Cp932::encode(QStringLiteral("\"%1\",\"%2%3\",\"%4\",\"%5\"\r\n")
                                 .arg(QString::fromUtf8(name), sounds, QLatin1String(file), QLatin1String(id),
                                      QLatin1String(mode)));
    };
    // The bytes are compared, so the kind of parentheses counts: the start rows have ASCII ones
    // and the end row below has full-width ones.
    EXPECT_TRUE(wav.startsWith(row("起動時(朝)", "ohayo1.wav", "0001", "1") + row("起動時(昼)", "konniti1.wav", "0002", "1")));
    EXPECT_TRUE(wav.contains("\r\n" + row("終了（深夜）", "oyasumi1.wav", "0005", "1")));
    EXPECT_TRUE(wav.contains("\r\n" + row("了解", "wakari1.wav", "0007", "1") + row("00時", "0h.wav", "0100", "0")));
    EXPECT_TRUE(wav.endsWith(row("23時", "23h.wav", "0123", "0")));
    EXPECT_EQ(form.WavList.rowCount(), 31);

    const QByteArray image = folder.get(QStringLiteral("image.ini"));
    EXPECT_EQ(image.count("\r\n"), 20);
    // The file name of KING is given as raw CP932 bytes, so this check does not depend on
    // Cp932::encode as the one for POSTPET does.
    EXPECT_TRUE(image.startsWith("\"TEXT\",\"txt.bmp\"\r\n\"WINDOC\",\"Windoc.bmp\"\r\n\"KING\",\""
                                 "\x83\x4c\x83\x93\x83\x4f\x83\x7c\x83\x58\x83\x67\x83\x7d\x83\x93.BMP\"\r\n"));
    EXPECT_TRUE(image.endsWith("\"ERR\",\"Misc06.ico\"\r\n"));
    const QByteArray tree = folder.get(QStringLiteral("image2.ini"));
    EXPECT_EQ(tree.count("\r\n"), 40);
    EXPECT_TRUE(tree.startsWith("\"NULL\",\"Null.bmp\"\r\n\"FRONT\",\"Front.bmp\"\r\n"));
    EXPECT_TRUE(tree.contains("\"PRINTER\",\"Print.bmp\"\r\n\"TEXT\",\"Txt.bmp\"\r\n"));
    EXPECT_TRUE(tree.endsWith(Cp932::encode(QStringLiteral("\"POSTPET\",\"リアルくま.BMP\"\r\n"))));

    EXPECT_EQ(folder.get(QStringLiteral("dengon.ini")), DengonAddress.toLatin1() + "\r\n");
    // An empty address would also pass the comparison above, so it is ruled out here.
    EXPECT_FALSE(DengonAddress.isEmpty());

    for (int box = 0; box < kMailBoxCount; ++box) {
        // ASSERT stops the test on a missing table, since the next line would follow a null
        // pointer.
        ASSERT_NE(TableList(box), nullptr) << box;
        EXPECT_EQ(TableList(box)->rowCount(), 0) << box;
    }
    EXPECT_EQ(TableList(8), &form.UserList);
    // Box numbers and places in MailList are not the same from here on: box 11 is MailList[7],
    // because numbers such as 8 belong to other tables.
    EXPECT_EQ(TableList(11), &form.MailList[7]);
    EXPECT_EQ(SpamList(1), &form.MeiwakuList[1]);
}

TEST_F(ItemFormTest, ExistingDefaultFilesStayAsTheUserLeftThem) {
    folder.put(QStringLiteral("wavinfo.ini"), rowLine({QStringLiteral("x"), QStringLiteral("y.wav"), QStringLiteral("0001"),
                                                       QStringLiteral("1")}));
    folder.put(QStringLiteral("dengon.ini"), "http://board.test/\r\nsecond line\r\n");
    form.Form_Load();
    // One row shows that the user's file was read. The default file would have given 31.
    EXPECT_EQ(form.WavList.rowCount(), 1);
    // Only the first line is taken as the address, and the second one still stays in the file.
    EXPECT_EQ(DengonAddress, QStringLiteral("http://board.test/"));
    EXPECT_EQ(folder.get(QStringLiteral("dengon.ini")), "http://board.test/\r\nsecond line\r\n");
}

TEST_F(ItemFormTest, UserIdsAreRepairedInRowOrder) {
    struct Case {
        QStringList ids;
        QStringList expected;
        bool changed;
    };
    // An id that is empty, repeated, zero or not a number is replaced by the next number above the
    // highest. With 0003, empty, 0003 and abc the first stays and the others become 0004, 0005 and
    // 0006. Order alone is no reason for a change, so 0002, 0001, 0009 stays as it is. Four digits
    // are a minimum width, so 9999 is followed by 10000.
    const Case cases[] = {
        {{"0003", "", "0003", "abc"}, {"0003", "0004", "0005", "0006"}, true},
        {{"0002", "0001", "0009"}, {"0002", "0001", "0009"}, false},
        {{"", ""}, {"0001", "0002"}, true},
        {{"0007", "0007", "0007"}, {"0007", "0008", "0009"}, true},
        {{"9999", "0"}, {"9999", "10000"}, true},
    };
    for (const Case& c : cases) {
        QByteArray file;
        for (const QString& id : c.ids) file += userRow(id);
        folder.put(QStringLiteral("user.ini"), file);
        // Cleared for each case, so that a -1 found below comes from this load.
        TableChangedFlags[8] = 0;
        form.Form_Load();
        EXPECT_EQ(userIds(form), c.expected) << c.ids.join(u'|').toStdString();
        EXPECT_EQ(TableChangedFlags[8] == -1, c.changed) << c.ids.join(u'|').toStdString();
        // The same form is loaded again in the next round. Rows left behind by the unload would
        // show up among the next case's ids.
        form.Form_Unload();
    }
}

TEST_F(ItemFormTest, RepairedIdsReachTheFileAtUnload) {
    folder.put(QStringLiteral("user.ini"), userRow(QStringLiteral("0005")) + userRow(QStringLiteral("0005")));
    form.Form_Load();
    // The second 0005 has become 0006 in the table, and the unload has to carry that into
    // user.ini.
    form.Form_Unload();
    EXPECT_EQ(folder.get(QStringLiteral("user.ini")), userRow(QStringLiteral("0005")) + userRow(QStringLiteral("0006")));
}

// A password written in clear into the account file by hand (the way to add
// an account while there is no account dialog) is protected at the load
// itself, and the file is the user's alone from then on.
TEST_F(ItemFormTest, AHandWrittenAccountFileIsProtectedAtTheFirstLoad) {
    const QString kept = *DataProtection::protect(QStringLiteral("secret"));
    struct Case {
        const char* name;
        QString password;
        mode_t mode;
        bool rewritten;
    };
    // Either reason is enough for a rewrite: a password in clear, or a file that others may read.
    // Only a row with nothing to protect or to restrict leaves the file byte for byte as it was.
    const Case cases[] = {
        {"clear password", QStringLiteral("secret"), 0600, true},
        {"clear password, file open to others", QStringLiteral("secret"), 0644, true},
        {"protected, file open to others", kept, 0644, true},
        {"protected, private file", kept, 0600, false},
        {"no password", QString(), 0600, false},
    };
    const QString path = folder.file(QStringLiteral("acount.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray written = rowLine({QStringLiteral("taro"), QStringLiteral("smtp"), QStringLiteral("pop"),
                                            QStringLiteral("example.jp"), c.password});
        folder.put(QStringLiteral("acount.ini"), written);
        // The mode is set after the content is written, so that the case starts with exactly these
        // rights whatever the file was created with.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        TableChangedFlags[7] = 0;
        form.Form_Load();
        EXPECT_EQ(TableChangedFlags[7], 0) << "nothing is left for a later save";
        // The table holds the password in clear in every case, and only the file holds the
        // protected form.
        EXPECT_EQ(form.AcountList.cell(1, 4), c.password.isEmpty() ? QString() : QStringLiteral("secret"));
        // While the station runs, not only after it.
        const QByteArray file = folder.get(QStringLiteral("acount.ini"));
        EXPECT_FALSE(file.contains("\"secret\"")) << file.constData();
        // The written row has five cells, while a save writes all columns of the account table, so
        // a rewrite shows even where the password was already protected.
        EXPECT_EQ(file != written, c.rewritten);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask 077 picks the rights of the group and of others, and none of them may be left.
        EXPECT_EQ(st.st_mode & 077, 0u);
        form.Form_Unload();
        TableChangedFlags[7] = 0;
    }
}

TEST_F(ItemFormTest, MailingListHoldsEachMarkedHostOnce) {
    folder.put(QStringLiteral("user.ini"),
               userRow(QStringLiteral("0001"), QStringLiteral("list@host.example"), QStringLiteral("1")) +
                   userRow(QStringLiteral("0002"), QStringLiteral("LIST@host"), QStringLiteral("1")) +
                   userRow(QStringLiteral("0003"), QStringLiteral("other@host"), QStringLiteral("0")) +
                   userRow(QStringLiteral("0004"), QStringLiteral("abc@host"), QStringLiteral("1")) +
                   userRow(QStringLiteral("0005"), QStringLiteral("list@host.example"), QStringLiteral("1")));
    form.Form_Load();
    ASSERT_EQ(form.MailingList.count(), 2);
    EXPECT_EQ(form.MailingList.text(0), QStringLiteral("list@host.example"));
    EXPECT_EQ(form.MailingList.text(1), QStringLiteral("abc@host"));
    // The name is found without the part after the @ and in any letter case. The next line shows
    // that a host known only from an unmarked user is not found.
    EXPECT_EQ(AllDEF::MailingListFind(QStringLiteral("ABC")), 1);
    EXPECT_EQ(AllDEF::MailingListFind(QStringLiteral("other")), -1);
}

// A box loads when it is first asked for, in ﾒｯｾｰｼﾞID order; its count
// comes from its file before that, without a load.
TEST_F(ItemFormTest, AMailTableLoadsWhenFirstAskedForInMessageIdOrder) {
    QByteArray file;
    // The ids are given out of order, 5, 1 and 3 January, so that the sorting shows in the rows
    // below.
    for (const char* id : {"20020105120000.0003", "20020101120000.0001", "20020103120000.0002"}) {
        QStringList cells(25);
        cells[0] = QStringLiteral("subject");
        cells[6] = QStringLiteral("10");
        cells[9] = QString::fromLatin1(id);
        file += rowLine(cells);
    }
    folder.put(QStringLiteral("受信済/RecvedMail.inf"), file);
    form.Form_Load();
    // LoadedTableList only looks and never starts a load, so it can be asked before and after
    // StoredRowCount. TableList must come after these checks, because it loads the box.
    EXPECT_EQ(LoadedTableList(1), nullptr);
    EXPECT_EQ(TableFile::StoredRowCount(1), 3);
    EXPECT_EQ(LoadedTableList(1), nullptr);
    ASSERT_EQ(TableList(1), &form.MailList[1]);
    EXPECT_EQ(LoadedTableList(1), &form.MailList[1]);
    const Table& received = form.MailList[1];
    ASSERT_EQ(received.rowCount(), 3);
    EXPECT_EQ(received.cell(1, 9), QStringLiteral("20020101120000.0001"));
    EXPECT_EQ(received.cell(3, 9), QStringLiteral("20020105120000.0003"));
}

TEST_F(ItemFormTest, OutlookExpressIsEnteredOnlyWhenTheProgramIsKnown) {
    InstallAppPathLookup([](const QString& exe) {
        return exe == u"msimn.exe" ? QStringLiteral("/opt/oe/msimn.exe") : QString();
    });
    form.Form_Load();
    // The lookup is global, so it is removed as soon as the load has used it.
    InstallAppPathLookup(nullptr);
    // The path found is split after its last slash into the folder and the program name.
    EXPECT_EQ(folder.get(QStringLiteral("mailer.ini")),
              "\"Outlook Express\",\"/opt/oe/\",\"msimn.exe\",\"0\",\"0001\",\"\",\"\"\r\n");
    EXPECT_EQ(form.MailerList.rowCount(), 1);
}

TEST(FolderLayout, CaptionsOfTheMailBoxes) {
    // Boxes 7 and 11 and the number -1 give an empty caption, so a caller has to expect one.
    const std::pair<int, const char*> cases[] = {
        {0, "受信ホルダー"}, {1, "受信済ホルダー"}, {6, "メモホルダー"}, {7, ""}, {11, ""}, {-1, ""}};
    for (const auto& [box, caption] : cases) EXPECT_EQ(FolderCaptionGet(box), QString::fromUtf8(caption)) << box;
}

TEST(FolderLayout, AFolderThatCannotBeMadeIsReported) {
    kivotest::TempProgramFolder folder;
    folder.put(QStringLiteral("WORK"), "a file where a folder belongs");
    EXPECT_FALSE(MailFolderSet(folder.path()));
    // The blocked WORK makes the result false but does not stop the work, and the other folders
    // are still made.
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("署名"))).isDir());
}

}  // namespace

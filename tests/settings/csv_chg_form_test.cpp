// The CSV address-book import: fields and records as other mail programs
// write them, the preview's column names, the mapping buttons, and 変換 on
// exports laid out like Thunderbird's (UTF-8 with its mark, and Shift-JIS)
// and Outlook's (Shift-JIS, every field quoted, an address on two lines),
// checked byte for byte in the table files.
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/user_row.h"
#include "platform/cp932.h"
#include "settings/csv_import/csv_chg_form.h"
#include "store/tree/tree_lists.h"
#include "store/tree/user_folder_path.h"
#include "tests/store/folder_station.h"
#include "tests/support/outside_tool.h"
#include "tests/support/tree_file_bytes.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace {

using kivotest::FolderStation;
using kivotest::TreeFileBytes;

TEST(CsvAddressFields, QuotesCommasAndBackslashes) {
    // A doubled quote inside a quoted field disappears and does not become a single one. Outside
    // quotes, blanks and tabs around a field are trimmed, and a backslash is dropped while the
    // character after it stays. A quote in the middle of a field does not protect the comma behind
    // it. An empty record still has one empty field, and trailing commas give empty fields.
    const struct {
        const char* record;
        QStringList fields;
    } cases[] = {
        {"a,\"b,c\",d", {"a", "b,c", "d"}},
        {"\"say \"\"hi\"\"\",x", {"say hi", "x"}},
        {"  spaced  ,\ttab\t", {"spaced", "tab"}},
        {"C:\\dir\\file,end", {"C:dirfile", "end"}},
        {"open \"quote,next", {"open quote", "next"}},
        {"", {""}},
        {"a,,", {"a", "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvAddressFile::Fields(QString::fromUtf8(c.record)), c.fields) << c.record;
}

TEST(CsvAddressFields, RecordsEndOutsideQuotesOnly) {
    // Records are cut before the fields are read, so quotes and the line breaks inside them stay
    // in the text as they are. CR LF, CR and LF each end a record, and CR LF counts as one end.
    // The quote in 5" floppy does not open a field, or the next line would be swallowed. An empty
    // line is a record, but the break at the end of the text adds none.
    const struct {
        const char* text;
        QStringList records;
    } cases[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a,\"x\r\ny\",b\r\nc", {"a,\"x\r\ny\",b", "c"}},
        {"\"say \"\"hi\r\n\"\"\"\r\nnext", {"\"say \"\"hi\r\n\"\"\"", "next"}},
        {"5\" floppy\r\nnext", {"5\" floppy", "next"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvAddressFile::Records(QString::fromUtf8(c.text)), c.records) << c.text;
}

TEST(CsvAddressFields, PreviewColumnsAndRows) {
    // "表" is 0x95 0x5C in Shift-JIS: its second byte is no backslash.
    const CsvPreview shiftJis = CsvAddressFile::Read(
        Cp932::encode(u",名前,,メール\r\n表,b,c,d,dropped\r\n\r\n\\x5c,y\r\n"));
    // Blank headings are numbered among themselves: the third column is the second blank one and
    // so gets 02.
    EXPECT_EQ(shiftJis.columns, (QStringList{"未ﾀｲﾄﾙ01", "名前", "未ﾀｲﾄﾙ02", "メール"}));
    ASSERT_EQ(shiftJis.rows.size(), 3u);
    // The row has five fields for four columns, and the surplus one is cut off.
    EXPECT_EQ(shiftJis.rows[0], (QStringList{"表", "b", "c", "d"}));
    // An empty line stays as a row, and short rows are not filled up to the number of columns.
    EXPECT_EQ(shiftJis.rows[1], QStringList{""});
    EXPECT_EQ(shiftJis.rows[2], (QStringList{"x5c", "y"}));

    // The mark at the start selects UTF-8. The last line has no line break and is still read.
    const CsvPreview utf8 = CsvAddressFile::Read(QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("名前,メール\r\n花子,h@example.jp").toUtf8());
    EXPECT_EQ(utf8.columns, (QStringList{"名前", "メール"}));
    ASSERT_EQ(utf8.rows.size(), 1u);
    EXPECT_EQ(utf8.rows[0], (QStringList{"花子", "h@example.jp"}));
}

TEST(CsvChgMapping, AssignAndClear) {
    CsvChgForm form;
    form.preview.columns = {"Name", "Mail", "Org", "Dept"};
    // Imitates the user, who first marks a column and then presses a button. Even buttons assign
    // the marked column, and the odd button after each clears the same target, which needs no
    // column and is pressed with -1.
    const auto press = [&](int column, int button) {
        form.headSelected = column;
        form.Regist(button);
    };
    press(0, 0);
    press(1, 2);
    // A second column replaces the first one here, and column Name may serve two targets at once.
    // The tag holds the column number counted from 1, so column 0 becomes "1".
    press(0, 2);
    EXPECT_EQ(form.targets[CsvChgForm::kAddress].caption, QStringLiteral("Name"));
    EXPECT_EQ(form.targets[CsvChgForm::kAddress].tag, QStringLiteral("1"));
    press(-1, 3);
    EXPECT_EQ(form.targets[CsvChgForm::kAddress].caption, QString());
    EXPECT_EQ(form.targets[CsvChgForm::kAddress].tag, QStringLiteral("-1"));

    // The affiliation collects columns instead of replacing them, since its parts become nested
    // folders. Captions and tags are joined by a backslash in the order in which they were
    // pressed.
    press(2, 4);
    press(3, 4);
    EXPECT_EQ(form.targets[CsvChgForm::kAffiliation].caption, QStringLiteral("Org\\Dept"));
    EXPECT_EQ(form.targets[CsvChgForm::kAffiliation].tag, QStringLiteral("3\\4"));
    // Clearing takes away the last part only, so the two columns need two presses.
    press(-1, 5);
    EXPECT_EQ(form.targets[CsvChgForm::kAffiliation].caption, QStringLiteral("Org"));
    EXPECT_EQ(form.targets[CsvChgForm::kAffiliation].tag, QStringLiteral("3"));
    press(-1, 5);
    EXPECT_EQ(form.targets[CsvChgForm::kAffiliation].caption, QString());
    // An empty affiliation has an empty tag, unlike the address with its "-1".
    EXPECT_EQ(form.targets[CsvChgForm::kAffiliation].tag, QString());
    // The nickname from the first press has outlived all the clearing of other targets.
    EXPECT_EQ(form.targets[CsvChgForm::kNickName].caption, QStringLiteral("Name"));
}

// A line of a table file: every cell quoted, CP932, CR LF.
QByteArray CsvTableLine(const QStringList& cells) {
    // A quote inside a cell is not doubled, so this suits only expected cells without quotes.
    return Cp932::encode(u'"' + cells.join(QStringLiteral("\",\"")) + QStringLiteral("\"\r\n"));
}

QByteArray CsvFixture(const char* name) {
    QFile file(QStringLiteral(KIVO_SOURCE_DIR "/tests/settings/csv_fixtures/") + QString::fromLatin1(name));
    // A fixture that can't be opened comes back as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CsvChgImport : public ::testing::Test {
protected:
    // The links reach the station through st() when they are called, so they still work after
    // freshStation has put another one in its place. Notices and beeps go into one list, which
    // lets a test check their order too.
    CsvChgImport() {
        links_.notice = [this](const QString& m) { st().messages << m; };
        links_.beep = [this] { st().messages << QStringLiteral("beep"); };
        links_.userFolder = [this](const QString& base, const QStringList& names) {
            return TreeModule::UserFolderPathKey(st().tree, base, names);
        };
        links_.saveTrees = [] { TreeModule::SaveTreeLists(); };
    }

    // Loads the bytes as the chosen file, maps the columns by name and converts.
    CsvChgForm convert(const QByteArray& bytes, const QStringList& nick, const QStringList& address,
                       const QStringList& affiliation, const QStringList& phone, const QStringList& postal) {
        st().folder.put(QStringLiteral("book.csv"), bytes);
        CsvChgForm form(links_);
        form.Start(st().fixedKey(FixedNodes::kUserSettings));
        EXPECT_TRUE(form.LoadFile(st().folder.file(QStringLiteral("book.csv"))));
        // The numbers are the assigning buttons of the form. A field with no names is left
        // unmapped, and several names are pressed in the given order, which sets the nesting of
        // the folders.
        const QList<std::pair<int, QStringList>> mapping{{0, nick}, {2, address}, {4, affiliation}, {6, phone},
                                                         {8, postal}};
        for (const auto& [button, names] : mapping) {
            for (const QString& name : names) {
                // A name that is not among the columns gives -1, and the check below then names
                // the missing column.
                form.headSelected = static_cast<int>(form.preview.columns.indexOf(name));
                EXPECT_GE(form.headSelected, 0) << name.toStdString();
                form.Regist(button);
            }
        }
        form.Execute();
        return form;
    }
    QByteArray file(const char* name) { return st().folder.get(QString::fromLatin1(name)); }
    Table& book() { return st().table(MailBoxes::kAddressBook); }
    Table& users() { return st().table(MailBoxes::kUsers); }
    int addUser(const QString& address, const QString& folder) {
        const int row = users().addRow(QStringLiteral("u"));
        users().setCell(row, UserRow::kUserName, address);
        users().setCell(row, UserRow::kUserTreeId, folder);
        return row;
    }

    // A station of its own, the old one gone first (it unregisters the tables).
    void freshStation() {
        // Assigning the new station directly would build it while the old one still lives, and the
        // old one's end would then unregister the tables of the new one.
        station_.reset();
        station_ = std::make_unique<FolderStation>();
    }
    FolderStation& st() { return *station_; }

    std::unique_ptr<FolderStation> station_ = std::make_unique<FolderStation>();
    CsvChgLinks links_;
};

// Thunderbird's export: UTF-8 with its mark, and the same in Shift-JIS.
// Folders 会社\営業 are made once; a second import updates the rows.
TEST_F(CsvChgImport, ThunderbirdExportTwice) {
    KIVO_SKIP_WITHOUT_TOOL("iconv");
    const QByteArray utf8 = CsvFixture("thunderbird.csv");
    ASSERT_FALSE(utf8.isEmpty());
    // The Shift-JIS bytes come from an outside tool and not from the program's own encoder, so an
    // error in that encoder can't hide itself.
    const auto shiftJis = kivotest::RunTool(QStringLiteral("iconv"), {"-f", "UTF-8", "-t", "CP932"}, utf8);
    ASSERT_TRUE(shiftJis.has_value());
    const QList<QByteArray> variants{QByteArray("\xEF\xBB\xBF") + utf8, *shiftJis};
    for (const QByteArray& bytes : variants) {
        SCOPED_TRACE(bytes.startsWith('\xEF') ? "utf-8" : "shift-jis");
        freshStation();
        addUser(QStringLiteral("TARO@example.jp"), {});
        // This user starts in a folder, but the entry for jiro has no affiliation, so the import
        // empties the folder cell.
        addUser(QStringLiteral("jiro@example.jp"), QStringLiteral("TU-25009"));
        // 営業 lies inside 会社: its parent key TU-25000 is the key of the line before. Both rounds
        // expect the same tree, which shows that the second import finds these folders and makes
        // no new ones.
        const QByteArray expectedTree = TreeFileBytes({{"会社", "TU-25000", "TU-0025"}, {"営業", "TU-25001", "TU-25000"}});
        const auto userLine = [](const char* address, const char* folder) {
            QStringList cells(UserRow::kColumns);
            cells[UserRow::kNickName] = QStringLiteral("u");
            cells[UserRow::kUserName] = QString::fromLatin1(address);
            cells[UserRow::kUserTreeId] = QString::fromLatin1(folder);
            return CsvTableLine(cells);
        };
        const QByteArray expectedUsers = userLine("TARO@example.jp", "TU-25001") + userLine("jiro@example.jp", "");
        // The second import, with a new telephone number, updates the rows.
        const struct {
            const char* phone;
        } rounds[] = {{"03-1234-5678"}, {"03-9999-0000"}};
        for (const auto& round : rounds) {
            SCOPED_TRACE(round.phone);
            // Only the telephone number differs in the second round. Three rows with the new
            // number then prove that entries were updated and not added again.
            const QByteArray roundBytes = QByteArray(bytes).replace("03-1234-5678", round.phone);
            const CsvChgForm form = convert(roundBytes, {"Display Name"}, {"Primary Email"},
                                            {"Organization", "Department"}, {"Home Phone"}, {"Home Address"});
            EXPECT_TRUE(form.closed);
            // The heading line of the export ends in a blank column.
            EXPECT_EQ(form.preview.columns.last(), QStringLiteral("未ﾀｲﾄﾙ01"));
            EXPECT_EQ(file("address.ini"),
                      CsvTableLine({"山田 太郎", "taro@example.jp", "", "", "TU-25001", QString::fromLatin1(round.phone),
                                    "東京都港区1-2-3,青山ビル"}) +
                          CsvTableLine({"鈴木 花子", "hanako@example.jp", "", "", "TU-25001", "", ""}) +
                          CsvTableLine({"佐藤 次郎", "jiro@example.jp", "", "", "", "", ""}));
            EXPECT_EQ(file("TreeUserINF.inf"), expectedTree);
            EXPECT_EQ(file("user.ini"), expectedUsers);
        }
        // A successful import is silent: no notice and no beep in either round.
        EXPECT_TRUE(st().messages.isEmpty()) << st().messages.join(u'|').toStdString();
    }
}

// Outlook's export: Shift-JIS, every field quoted, a postal address on two
// lines kept in one cell with a CR, an address with "#" in its local part.
TEST_F(CsvChgImport, OutlookExportWithTwoLineAddress) {
    KIVO_SKIP_WITHOUT_TOOL("iconv");
    const auto shiftJis =
        kivotest::RunTool(QStringLiteral("iconv"), {"-f", "UTF-8", "-t", "CP932"}, CsvFixture("outlook.csv"));
    ASSERT_TRUE(shiftJis.has_value());
    convert(*shiftJis, {"名"}, {"電子メール アドレス"}, {"会社", "部署"}, {"自宅電話"}, {"番地 (自宅)"});
    // The line break inside the quoted address is stored as one CR, so the table line is not split
    // by CR LF. The first entry has no company or department and stays without a folder.
    EXPECT_EQ(file("address.ini"),
              CsvTableLine({"一郎", "ichiro@example.jp", "", "", "", "045-000-1111", "横浜市中区1-1\r山手荘101"}) +
                  CsvTableLine({"四郎", "shiro#1@example.jp", "", "", "TU-25000", "", "北町 2-3"}));
    // One folder is expected, as only the second entry has an affiliation.
    EXPECT_EQ(file("TreeUserINF.inf"), TreeFileBytes({{"家族", "TU-25000", "TU-0025"}}));
}

// An imported address holding pattern characters (all legal in a local
// part) lands on its own row, never on an entry the pattern would match; the
// same address in other letter case updates its row.
TEST_F(CsvChgImport, PatternAddressesNeverOverwriteOtherEntries) {
    for (const char* address : {"taro@example.jp", "1@example.jp", "HANAKO@EXAMPLE.JP"}) {
        const int row = book().addRow(QStringLiteral("keep"));
        book().setCell(row, AddressRow::kUserName, QString::fromLatin1(address));
    }
    const QByteArray csv = Cp932::encode(
        u"nick,mail\r\nstar,*@example.jp\r\nq,t?ro@example.jp\r\nset,[t]aro@example.jp\r\ndigit,#@example.jp\r\n"
        u"hana,Hana <hanako@example.jp>\r\nempty,@\r\n");
    convert(csv, {"nick"}, {"mail"}, {}, {}, {});
    // Three old entries plus the four pattern addresses. The hana line updates row 3, and a lone
    // "@" makes no row.
    ASSERT_EQ(book().rowCount(), 7);
    EXPECT_EQ(book().cell(1, AddressRow::kNickName), QStringLiteral("keep"));
    EXPECT_EQ(book().cell(2, AddressRow::kNickName), QStringLiteral("keep"));
    EXPECT_EQ(book().cell(3, AddressRow::kNickName), QStringLiteral("hana"));
    // The address is taken out of the angle brackets, and its spelling replaces the old one in
    // capitals.
    EXPECT_EQ(book().cell(3, AddressRow::kUserName), QStringLiteral("hanako@example.jp"));
    const QStringList added{"*@example.jp", "t?ro@example.jp", "[t]aro@example.jp", "#@example.jp"};
    for (int i = 0; i < added.size(); ++i) EXPECT_EQ(book().cell(4 + i, AddressRow::kUserName), added[i]);
}

TEST_F(CsvChgImport, MissingMappingConvertsNothing) {
    // Only the nickname is mapped. Without an address column the form warns, stays open and leaves
    // the table as it was.
    const CsvChgForm form = convert(Cp932::encode(u"nick,mail\r\na,a@example.jp\r\n"), {"nick"}, {}, {}, {}, {});
    EXPECT_FALSE(form.closed);
    EXPECT_EQ(st().messages, (QStringList{"beep", "入力データが不足しています！"}));
    EXPECT_EQ(book().rowCount(), 0);
    EXPECT_TRUE(file("address.ini").isEmpty());
}

// Without "ヘッダー付き" the first line is an entry too.
TEST_F(CsvChgImport, UncheckedHeaderImportsTheFirstLine) {
    st().folder.put(QStringLiteral("book.csv"), Cp932::encode(u"a,a@example.jp\r\nb,b@example.jp\r\n"));
    CsvChgForm form(links_);
    form.Start(st().fixedKey(FixedNodes::kUserSettings));
    ASSERT_TRUE(form.LoadFile(st().folder.file(QStringLiteral("book.csv"))));
    // Changed after loading, so the first line still supplies the column headings while the
    // conversion also takes it as an entry.
    form.headerChecked = false;
    for (int button : {0, 2}) {
        // Columns are chosen by position, as the headings are only data here: button 0 takes
        // column 0 and button 2 takes column 1.
        form.headSelected = button / 2;
        form.Regist(button);
    }
    form.Execute();
    // With the first line taken as a heading there would be one row.
    ASSERT_EQ(book().rowCount(), 2);
    EXPECT_EQ(book().cell(1, AddressRow::kUserName), QStringLiteral("a@example.jp"));
}

}  // namespace

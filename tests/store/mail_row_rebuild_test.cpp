// Rebuilding mail rows from their files, and filing all of a user's mail of
// a box into the folder of one of them.
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/regist/mail_file_regist.h"
#include "store/rows/mail_row_rebuild.h"
#include "tests/store/import_station.h"

#include <gtest/gtest.h>

namespace {

using kivotest::ImportStation;

// Checks two operations on a mail list against the box tables behind it: reading a mail's row
// again from its file, and filing a user's other mail into the folder of the current one. The
// station writes a mail file, registers it into a box and copies the resulting row into the list.
// The operation is given the list and not the box, so a row has to be shown before the call.
// Afterwards list, box and disk are compared.
const QString kRebuildSender = QStringLiteral("friend@elsewhere.example.com");

class RebuildStation : public ImportStation {
public:
    RebuildStation() {
        AllDEF::SetTableColumns(TableKinds::kUser, users);
        RegisterTable(MailBoxes::kUsers, &users);
        AllDEF::SetTableColumns(TableKinds::kMail, list);
    }
    // The registry was handed the address of a member, so the entry is cleared before that member
    // is destroyed; otherwise a later lookup would reach a dead table.
    ~RebuildStation() { RegisterTable(MailBoxes::kUsers, nullptr); }

    // Registers a mail into the box and shows its row in the list; the row.
    int stored(int box, const QString& subject, const QString& user = {}, const QString& folder = {}) {
        MailRegistRecord record;
        std::int32_t answer = 6;
        const QString path = mailFile(subject + QStringLiteral(".eml"), kRebuildSender, subject);
        // Registration reports success with -1; for another result the caller gets row 0. Rows
        // count from 1, so a test can ask for a row above 0.
        if (MailModule::MailFileRegist(boxes.box(box), box, record, path, 0, -1, 0, QString(), answer) != -1) return 0;
        boxes.box(box).setCell(record.Row, MailRow::kUserInfo, user);
        boxes.box(box).setCell(record.Row, MailRow::kTreeInfo, folder);
        return record.Row;
    }
    int shown(int box, int row) { return LVModule::CopyRow(list, boxes.box(box), row, 0, -1); }

    Table users;
    Table list;
};

TEST(MailRowRebuild, AnEditedHeaderIsReadAgainIntoListAndTable) {
    RebuildStation s;
    const int row = s.stored(MailBoxes::kReceived, QStringLiteral("before"));
    ASSERT_GT(row, 0);
    const int shown = s.shown(MailBoxes::kReceived, row);
    const QString msid = s.list.cell(shown, MailRow::kMessageId);
    // The new text is 116 bytes: 35 for the sender line, 16 for the subject, 38 for the date, 2
    // for the blank line and 25 for the body. The size cell must show that count, header included.
    const QByteArray edited = "From: other@elsewhere.example.com\r\nSubject: after\r\n"
                              "Date: Wed, 2 Dec 2026 11:00:00 +0900\r\n\r\nlonger body than before\r\n";
    QFile file(MailBoxPath(MailBoxes::kReceived) + msid);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(edited) == edited.size());
    // Closing writes out buffered bytes, so the rebuild reads the whole new text.
    file.close();
    // The rebuild is given no row number; the selection names the row.
    s.list.setSelected(shown, true);

    TreeModule::MailRowRebuild(s.list);

    EXPECT_EQ(s.list.cell(shown, MailRow::kTitle), QStringLiteral("after"));
    EXPECT_TRUE(s.list.cell(shown, MailRow::kFrom).contains(QStringLiteral("other@elsewhere.example.com")));
    EXPECT_EQ(s.list.cell(shown, MailRow::kSize).trimmed(), QString::number(edited.size()));
    EXPECT_EQ(s.list.cell(shown, MailRow::kMessageId), msid);
    for (int c = 0; c < MailRow::kColumns; ++c)
        EXPECT_EQ(s.boxes.box(MailBoxes::kReceived).cell(row, c), s.list.cell(shown, c)) << c;
    EXPECT_EQ(TableChangedFlags[MailBoxes::kReceived], -1);
    EXPECT_EQ(s.saves, 1);
}

TEST(MailRowRebuild, LaterRowsOfTheSameMailGoFromListAndTable) {
    RebuildStation s;
    Table& received = s.boxes.box(MailBoxes::kReceived);
    const int row = s.stored(MailBoxes::kReceived, QStringLiteral("twice"));
    ASSERT_GT(row, 0);
    // Source and target are the same table, so the box ends up with three rows of one mail, while
    // the list gets two.
    LVModule::CopyRow(received, received, row, 0, -1);
    LVModule::CopyRow(received, received, row, 0, -1);
    s.shown(MailBoxes::kReceived, row);
    s.shown(MailBoxes::kReceived, row);
    s.list.setSelected(1, true);

    TreeModule::MailRowRebuild(s.list);

    EXPECT_EQ(s.list.rowCount(), 1);
    EXPECT_EQ(received.rowCount(), 1);
}

TEST(MailRowRebuild, APackedMailIsReadFromACopyAndItsArchiveStays) {
    RebuildStation s;
    const int row = s.stored(MailBoxes::kPacked, QStringLiteral("packed"));
    ASSERT_GT(row, 0);
    Table& packed = s.boxes.box(MailBoxes::kPacked);
    // Registration already filled in the right title, so it is spoiled here; otherwise the test
    // would pass even if the rebuild read nothing.
    packed.setCell(row, MailRow::kTitle, QStringLiteral("stale"));
    const int shown = s.shown(MailBoxes::kPacked, row);
    s.list.setSelected(shown, true);
    const QString archive = MailBoxPath(MailBoxes::kPacked) + packed.cell(row, MailRow::kMessageId) + ".lzh";

    TreeModule::MailRowRebuild(s.list);

    EXPECT_EQ(s.list.cell(shown, MailRow::kTitle), QStringLiteral("packed"));
    EXPECT_EQ(packed.cell(row, MailRow::kTitle), QStringLiteral("packed"));
    EXPECT_TRUE(QFile::exists(archive));
}

struct FilingCase {
    const char* name;
    int box;
    const char* user;  // of the current mail; "" none
    int userColumn;    // the user's column set, 0 none
};

// Carries just the parameter; the station is built inside the test body, so each case starts with
// fresh tables.
class UserFuriwake : public ::testing::TestWithParam<FilingCase> {};

// The current mail lies in a folder; the user's other mail of the box moves
// there and shows at the end of the list, other users' mail stays.
TEST_P(UserFuriwake, FilesTheUsersMailOfTheBoxIntoTheCurrentFolder) {
    const FilingCase& c = GetParam();
    RebuildStation s;
    const QString user = QString::fromLatin1(c.user);
    const int userRow = s.users.addRow(QStringLiteral("family"));
    s.users.setCell(userRow, UserRow::kUserId, QStringLiteral("U001"));
    const QString folder = QStringLiteral("TH-1002");
    const int current = s.stored(c.box, QStringLiteral("current"), user, folder);
    const int other = s.stored(c.box, QStringLiteral("other"), user);
    // The stranger lies in the same box, so filing must go by user. In the case without a user,
    // the other mail shares the empty user cell and is filed as well.
    const int stranger = s.stored(c.box, QStringLiteral("stranger"), QStringLiteral("U009"));
    ASSERT_TRUE(current > 0 && other > 0 && stranger > 0);
    // The current mail is shown alone, at row 1; the other mail has to be added to the list by the
    // call.
    s.shown(c.box, current);

    TreeModule::UserFuriwakeSet(s.list, 1);

    Table& box = s.boxes.box(c.box);
    EXPECT_EQ(box.cell(other, MailRow::kTreeInfo), folder);
    EXPECT_EQ(box.cell(stranger, MailRow::kTreeInfo), QString());
    EXPECT_EQ(ImportStation::titles(s.list), (QStringList{QStringLiteral("current"), QStringLiteral("other")}));
    // Both columns are read in each case: received mail fills the receive column and leaves the
    // send column empty, sent mail the reverse. The 0 of the case without a user matches neither,
    // so both stay empty.
    for (const int column : {UserRow::kRecvTreeId, UserRow::kSendTreeId})
        EXPECT_EQ(s.users.cell(userRow, column), column == c.userColumn ? folder : QString()) << column;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, UserFuriwake,
    ::testing::Values(FilingCase{"Received", MailBoxes::kReceived, "U001", UserRow::kRecvTreeId},
                      FilingCase{"Send", MailBoxes::kSend, "U001", UserRow::kSendTreeId},
                      FilingCase{"NoUser", MailBoxes::kReceived, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The two mails share a user and the current one has a folder, as in a case that files, but the
// box is neither received nor sent. The other mail keeps its empty folder and stays out of the
// list.
TEST(UserFuriwakeOtherBoxes, AMemoMailFilesNothing) {
    RebuildStation s;
    const int current = s.stored(MailBoxes::kMemo, QStringLiteral("memo"), QStringLiteral("U001"), "TH-1002");
    const int other = s.stored(MailBoxes::kMemo, QStringLiteral("other"), QStringLiteral("U001"));
    s.shown(MailBoxes::kMemo, current);
    TreeModule::UserFuriwakeSet(s.list, 1);
    EXPECT_EQ(s.boxes.box(MailBoxes::kMemo).cell(other, MailRow::kTreeInfo), QString());
    EXPECT_EQ(s.list.rowCount(), 1);
}

}  // namespace

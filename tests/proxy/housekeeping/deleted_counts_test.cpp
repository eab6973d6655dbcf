// The counts of the tree when a companion deletes a mail: the shown list
// loses the row, and 削除予定 and the source show what their tables hold,
// whatever the nodes showed before.
#include "proxy/intake/station_companion_services.h"
#include "tests/proxy/housekeeping/housekeeping_fixture.h"
#include "tests/store/store_window.h"

namespace {

using kivotest::HousekeepingTest;

TEST_F(HousekeepingTest, DeletedMailLeavesTheCountsTrue) {
    kivotest::LoadedTreeWindow window;
    const int root = window.folders.addNode(0, QStringLiteral("RT"), QStringLiteral("root"), QStringLiteral("root"));
    const int mail = window.folders.addNode(root, QStringLiteral("ML"), QStringLiteral("メール"), QStringLiteral("メール"));
    const int receive = window.folders.addNode(mail, QStringLiteral("RV"), QStringLiteral("受信[2]"), QStringLiteral("受信"));
    const int sent = window.folders.addNode(mail, QStringLiteral("SD"), QStringLiteral("送信済[1]"), QStringLiteral("送信済"));
    const int deleted = window.folders.addNode(mail, QStringLiteral("DL"), QStringLiteral("削除予定[0]"), QStringLiteral("削除予定"));
    window.folders.setTopMailNode(mail);
    window.fixed = {{0, receive}, {3, sent}, {5, deleted}};
    window.shownAt = receive;
    for (const char* id : {"abc", "other"}) {
        const int row = window.shown.addRow(QStringLiteral("t"));
        window.shown.setCell(row, MailRow::kMessageId, QString::fromLatin1(id));
    }

    // The store has moved the mail: 受信 keeps one, 削除 holds it.
    addMail(0, QStringLiteral("other"), daysAgo(1));
    addMail(5, QStringLiteral("abc"), daysAgo(1));
    StationCompanionServices services;
    services.DeletedFromView(0, QStringLiteral("abc"));
    services.DeletedCounted(0);
    EXPECT_EQ(window.shown.rowCount(), 1);
    EXPECT_EQ(window.folders.text(receive), QStringLiteral("受信[1]"));
    EXPECT_EQ(window.folders.text(deleted), QStringLiteral("削除予定[1]"));

    addMail(5, QStringLiteral("notShown"), daysAgo(1));
    services.DeletedFromView(3, QStringLiteral("notShown"));
    services.DeletedCounted(3);
    EXPECT_EQ(window.folders.text(sent), QStringLiteral("送信済[0]"));
    EXPECT_EQ(window.folders.text(deleted), QStringLiteral("削除予定[2]"));
    EXPECT_EQ(window.folders.text(receive), QStringLiteral("受信[1]"));
}

}  // namespace

// A store of real mails for the tests of the mail moves and the list
// commands: the boxes, mails registered through the registration, the folder
// tree, the main list of the open node, and the notifier's side of the
// channel with stand-in companions.
#pragma once

#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "mailbox/commands/list_commands.h"
#include "maillib/regist/mail_file_regist.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/maillib/regist/station_boxes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <deque>

namespace kivotest {

inline QByteArray MoveTestMail(int n) {
    return QStringLiteral("From: taro%1@example.jp\r\nTo: hanako@example.jp\r\nSubject: move %1\r\n"
                          "Date: Tue, 15 Dec 2026 09:00:%2 +0900\r\n"
                          "Message-Id: <move%1@example.jp>\r\n\r\nbody %1\r\n")
        .arg(n)
        .arg(n % 60, 2, 10, QLatin1Char('0'))
        .toUtf8();
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Registers mails 1..count from their text into 受信 of boxes; their MSIDs.
inline QStringList RegisterReceivedMails(StationBoxes& boxes, int count) {
    QStringList ids;
    for (int n = 1; n <= count; ++n) {
        MailRegistRecord record;
        record.HeaderText = QString::fromUtf8(MoveTestMail(n));
        std::int32_t answer = 5;
        EXPECT_EQ(MailModule::MailFileRegist(boxes.box(0), 0, record, QString(), 0, -1, -1, QString(), answer), -1);
        ids << record.MailId;
    }
    return ids;
}

// A store of real mails registered through the registration, the folder
// tree, the main list of the open node and the notifier's side.
class MoveStation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main.holdsSlot());
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) ASSERT_TRUE(QDir().mkpath(MailBoxPath(box)));
        TreeModule::FixedTreeMake(tree, QStringLiteral("Kivo Mail"), QStringLiteral("[範囲]"));
        AllDEF::SetTableColumns(TableKinds::kMail, list);
        list.setMultiSelect(true);
        MainProgramHooks hooks = InstalledMainProgramHooks();
        hooks.beep = [this] { ++beeps; };
        hooks.logLine = [this](const QString& text) {
            logged << text;
            main.logged << text;
        };
        InstallMainProgramHooks(hooks);
        scene.tree = &tree;
        scene.list = &list;
        scene.hooks.askVerb = [this](const QString& text, int allMode, const QString& verb) {
            asked << QStringLiteral("%1 %2 ").arg(allMode).arg(verb) + text;
            if (answers.empty()) return 2;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        };
        scene.hooks.msgOk = [this](const QString& text, int icon, int seconds) {
            boxed << QStringLiteral("%1 %2 ").arg(icon).arg(seconds) + text;
        };
        scene.hooks.mailPaneReset = [this] { ++paneResets; };
    }

    // Registers mail n into box; its MSID.
    QString addMail(int box, int n) {
        MailRegistRecord record;
        const QString source = boxes.folder().path() + QStringLiteral("src%1.eml").arg(n);
        EXPECT_TRUE(WriteBytes(source, MoveTestMail(n)));
        std::int32_t answer = 5;
        EXPECT_EQ(MailModule::MailFileRegist(boxes.box(box), box, record, source, 0, -1, -1, QString(), answer), -1);
        return record.MailId;
    }

    // Opens the fixed node at position with the rows of box; selects the
    // rows of the given MSIDs.
    void open(int position, int box, const QStringList& selected) {
        scene.openNode = tree.fixedIndex(position);
        scene.openNodeKey = tree.key(scene.openNode);
        scene.openFixed = scene.openNode;
        tree.select(scene.openNode);
        list.clearRows();
        if (box >= 0) LVModule::RowCopyAll(list, boxes.box(box));
        for (int r = 1; r <= list.rowCount(); ++r)
            list.setSelected(r, selected.contains(list.cell(r, MailRow::kMessageId)));
    }

    int listRowOf(const QString& id) { return LVBaseModule::FindRow(list, MailRow::kMessageId, id, 0); }
    int rowOf(int box, const QString& id) { return LVBaseModule::FindRow(boxes.box(box), MailRow::kMessageId, id, 0); }
    QString key(int position) const { return FixedNodes::Key(position); }

    StationBoxes boxes;
    MainSide main;
    FolderTree tree;
    Table list;
    ListCommandScene scene;
    std::deque<int> answers;
    QStringList asked;
    QStringList boxed;
    QStringList logged;
    int beeps = 0;
    int paneResets = 0;
};

}  // namespace kivotest

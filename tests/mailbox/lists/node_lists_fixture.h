// The mail boxes, the account, user and mail-client tables and the mailbox
// window's folder tree built on them (two user folders under 受信済, two
// accounts, a user, a mail client, the month nodes of 圧縮保存), and the
// lists opened on them. The box tables reach the lists through
// their index files, written and read back in CP932.
#pragma once

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "mailbox/frame/tree_form_settings.h"
#include "mailbox/lists/node_list_links.h"
#include "mailbox/lists/node_lists.h"
#include "mailbox/settings/station_settings_lists.h"
#include "mailbox/tree/mailbox_folder_tree.h"
#include "platform/cp932.h"
#include "store/tree/tree_nodes.h"
#include "store/tree/tree_window.h"
#include "tests/store/store_ports_scope.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_program_folder.h"

#include <QStringList>

#include <array>
#include <memory>

namespace kivotest {

inline const QDate kListsToday(2002, 5, 20);

// One mail row of a box, by the cells the lists read.
struct BoxMail {
    int box;
    QString title;
    QString date;
    QString user = QStringLiteral("0001");
    QString folder = QString();
    QString state = QString();
    QString lastAccess = QStringLiteral("2002/05/01 10:00:00");
    QString account = QStringLiteral("0001");
};

class ListsTestWindow : public NodeListWindow {
public:
    QString caption;
    bool panes = false;
    bool subList = false;
    void setCaption(const QString& text) override { caption = text; }
    void mailPaneReset(bool showMailPanes, bool showSubList) override {
        panes = showMailPanes;
        subList = showSubList;
    }
};

// The store sees the window loaded with the fixture's tree, so folder tests
// walk the tree as they do in the program.
class ListsLoadedWindow : public IdleTreeWindow {
public:
    explicit ListsLoadedWindow(MailboxFolderTree& folders) : folders_(folders) {}
    bool loaded() const override { return true; }
    FolderTree* tree() override { return &folders_.tree(); }
    void setCaption(const QString& text) override { caption = text; }
    QString caption;

private:
    MailboxFolderTree& folders_;
    StorePortsScope installed_{[this](StorePorts& ports) { ports.window = this; }};
};

class NodeListsFixture {
public:
    NodeListsFixture() : clock_(QDateTime(kListsToday, QTime(12, 0))) {
        MailFolderSet(folder_.path());
        speedWas_ = TreeModule::TreeSpeedMode;
        TreeModule::TreeSpeedMode = true;
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
            AllDEF::SetTableColumns(TableKinds::kMail, boxes_[box]);
            RegisterTable(box, &boxes_[box]);
        }
        AllDEF::SetTableColumns(TableKinds::kAcount, accounts_);
        AllDEF::SetTableColumns(TableKinds::kUser, users_);
        AllDEF::SetTableColumns(TableKinds::kMailer, mailers_);
        RegisterTable(MailBoxes::kAcounts, &accounts_);
        RegisterTable(MailBoxes::kUsers, &users_);
        RegisterTable(MailBoxes::kMailers, &mailers_);
        for (const char* id : {"0001", "0002"}) {
            const int r = accounts_.addRow(QStringLiteral("user") + QString::fromLatin1(id));
            accounts_.setCell(r, AcountRow::kAcountId, QString::fromLatin1(id));
        }
        const int mailer = mailers_.addRow(QStringLiteral("KivoMail"));
        mailers_.setCell(mailer, MailerRow::kMailerId, QStringLiteral("1"));
        // Users: 0001 reads with mail client 1, 0003 with client 2.
        for (const auto& [id, client] : {std::pair{"0001", "1"}, std::pair{"0003", "2"}}) {
            const int r = users_.addRow(QStringLiteral("user") + QString::fromLatin1(id));
            users_.setCell(r, UserRow::kUserId, QString::fromLatin1(id));
            users_.setCell(r, UserRow::kMailerId, QString::fromLatin1(client));
        }
        folder_.put(QStringLiteral("TreeMailINF.inf"),
                    Cp932::encode(QStringLiteral("\"家族\",\"TH-1000\",\"TH-0005\",\"\"\r\n"
                                                 "\"父\",\"TH-1001\",\"TH-1000\",\"\"\r\n")));
        folders.build(kListsToday);
        lists = std::make_unique<NodeLists>(main, sub, folders, settings, window, settingsLists);
    }
    ~NodeListsFixture() {
        lists.reset();
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) RegisterTable(box, nullptr);
        for (int box : {MailBoxes::kAcounts, MailBoxes::kUsers, MailBoxes::kMailers}) RegisterTable(box, nullptr);
        TreeModule::TreeSpeedMode = speedWas_;
    }

    // Writes the mails into the index files of their boxes and loads those.
    void storeMails(const QList<BoxMail>& mails) {
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
            Table rows;
            AllDEF::SetTableColumns(TableKinds::kMail, rows);
            for (const BoxMail& m : mails) {
                if (m.box != box) continue;
                const int r = rows.addRow(m.title);
                rows.setCell(r, MailRow::kDate, m.date);
                rows.setCell(r, MailRow::kMessageId, QStringLiteral("MSID%1").arg(r));
                rows.setCell(r, MailRow::kUserInfo, m.user);
                rows.setCell(r, MailRow::kTreeInfo, m.folder);
                rows.setCell(r, MailRow::kState, m.state);
                rows.setCell(r, MailRow::kLastAccess, m.lastAccess);
                rows.setCell(r, MailRow::kMasterAcountId, m.account);
            }
            const QString path = folder_.file(QStringLiteral("box%1.idx")).arg(box);
            LVBaseModule::SaveTableFile(rows, path, 0, 0);
            boxes_[box].clearRows();
            LVBaseModule::LoadTableFile(boxes_[box], path, 1, 0);
        }
    }
    void open(const QString& key) {
        folders.tree().select(folders.tree().indexOfKey(key));
        lists->NodeListSet(-1);
    }
    // The count the open node shows: the number in its text's brackets, -1 for none.
    int shownCount() const {
        const QString text = folders.tree().text(folders.tree().selected());
        if (!text.endsWith(QLatin1Char(']'))) return -1;
        return text.mid(text.lastIndexOf(QLatin1Char('[')) + 1).chopped(1).toInt();
    }
    QStringList titles() const {
        QStringList out;
        for (int r = 1; r <= main.rowCount(); ++r) out << main.cell(r, MailRow::kTitle);
        out.sort();
        return out;
    }

    Table main;
    Table sub;
    MailboxFolderTree folders;
    ListsLoadedWindow storeWindow{folders};
    ListsTestWindow window;
    StationSettingsLists settingsLists{folders.tree()};
    TreeFormSettings settings = TreeFormStore::Load(800, 600, 30);
    std::unique_ptr<NodeLists> lists;

private:
    TempProgramFolder folder_;
    FakeClock clock_;
    std::array<Table, MailBoxes::kLastMail + 1> boxes_;
    Table accounts_, users_, mailers_;
    bool speedWas_ = true;
};

}  // namespace kivotest

// The mail boxes, the user table and the fixed tree of the mailbox window with
// a few folders, accounts, users, a mail client and packed periods under
// them, and the lists opened on them. The box tables reach the lists through
// their index files, written and read back in CP932.
#pragma once

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "mailbox/lists/list_columns.h"
#include "mailbox/lists/node_list_links.h"
#include "mailbox/lists/node_lists.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_nodes.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_program_folder.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <array>
#include <memory>

namespace kivotest {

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

// The tree questions answered over the fixture's FolderTree the way the
// folder tree model answers them.
class ListsTestTree : public NodeListTree {
public:
    FolderTree tree;
    int selected = 0;
    bool speedMode = true;
    QMap<int, QString> images;

    FolderTree& folderTree() override { return tree; }
    int selectedNode() const override { return selected; }
    int fixedAncestorIndex(int node) const override {
        static const QSet<QString> notStops = {QStringLiteral("TH-0015"), QStringLiteral("TB-0023"),
                                               QStringLiteral("TB-0024")};
        for (int n = node; n >= 1; n = tree.parent(n))
            if (n <= kFixedNodes && !notStops.contains(tree.key(n))) return n;
        return 0;
    }
    int nodeKindOfKey(const QString& key) const override {
        static const QStringList prefixes = {"TR", "TH", "TS", "TP", "TM", "TA", "TZ", "TN", "TO", "TI", "TU", "TE",
                                             "TD", "",   "",   "",   "",   "TW", "TT", "TB", "MU", "MA", "MM"};
        const int kind = static_cast<int>(prefixes.indexOf(key.left(2)));
        return key.size() >= 2 && kind > 0 ? kind : 0;
    }
    QString nodeKeyId(const QString& key) const override { return key.mid(3); }
    bool isKeyInNode(const QString& nodeKey, const QString& rowFolder) const override {
        return speedMode ? nodeKey == rowFolder : isKeyInside(nodeKey, rowFolder);
    }
    bool isKeyInside(const QString& ancestorKey, const QString& key) const override {
        for (int n = indexOf(key); n >= 1; n = tree.parent(n))
            if (tree.key(n) == ancestorKey) return true;
        return false;
    }
    int outMailerTypeOfKey(const QString& key) const override { return key.startsWith(QLatin1String("TP")) ? 1 : 0; }
    int childCount(int node) const override {
        int n = 0;
        for (int i = 1; i <= tree.nodeCount(); ++i) n += tree.parent(i) == node;
        return n;
    }
    void setNodeImage(int node, const QString& key) override { images[node] = key; }
    void setNodeSelected(int, bool) override {}
    void expandNode(int) override {}
    bool fixedChildrenLoaded(int) const override { return true; }
    void loadFixedChildren(int) override {}
    void setNodeCount(int node, const Table& list, int count) override {
        TreeModule::SetNodeCount(tree, node, &list, count, 0);
    }

    int indexOf(const QString& key) const {
        for (int i = 1; i <= tree.nodeCount(); ++i)
            if (tree.key(i) == key) return i;
        return 0;
    }

    static constexpr int kFixedNodes = 27;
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

class NodeListsFixture {
public:
    NodeListsFixture() : clock_(QDateTime(QDate(2002, 5, 20), QTime(12, 0))) {
        MailFolderSet(folder_.path());
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
            AllDEF::SetTableColumns(TableKinds::kMail, boxes_[box]);
            RegisterTable(box, &boxes_[box]);
        }
        AllDEF::SetTableColumns(TableKinds::kUser, users_);
        RegisterTable(MailBoxes::kUsers, &users_);
        buildTree();
        lists = std::make_unique<NodeLists>(main, sub, tree, window, settingsLists, columns);
    }
    ~NodeListsFixture() {
        lists.reset();
        for (int box = 0; box <= MailBoxes::kLastMail; ++box) RegisterTable(box, nullptr);
        RegisterTable(MailBoxes::kUsers, nullptr);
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
    // Users: id, mail client id.
    void storeUsers(const QList<std::pair<QString, QString>>& users) {
        for (const auto& [id, mailer] : users) {
            const int r = users_.addRow(QStringLiteral("user") + id);
            users_.setCell(r, UserRow::kUserId, id);
            users_.setCell(r, UserRow::kMailerId, mailer);
        }
    }

    void open(const QString& key) {
        tree.selected = tree.indexOf(key);
        lists->NodeListSet(-1);
    }
    QStringList titles() const {
        QStringList out;
        for (int r = 1; r <= main.rowCount(); ++r) out << main.cell(r, MailRow::kTitle);
        out.sort();
        return out;
    }

    Table main;
    Table sub;
    ListsTestTree tree;
    ListsTestWindow window;
    SettingsListFillers settingsLists;
    ListColumnChoice columns;
    std::unique_ptr<NodeLists> lists;

private:
    void buildTree() {
        FolderTree& t = tree.tree;
        struct Fixed {
            const char* key;
            const char* tag;
            int parent;
        };
        static const Fixed fixed[] = {
            {"TR-0001", "Kivo Mail", 0}, {"TR-0002", "メール", 1},   {"TH-0003", "受信", 2},
            {"TH-0004", "送信", 2},      {"TW-0007", "迷惑", 2},     {"TH-0005", "受信済", 2},
            {"TH-0006", "送信済", 2},    {"TH-0008", "受信範囲", 6}, {"TH-0009", "送信範囲", 7},
            {"TN-0010", "未処理", 2},    {"TA-0011", "圧縮保存", 2}, {"TZ-0012", "削除予定", 2},
            {"TO-0013", "メモ帳", 2},    {"TD-0014", "保存ホルダー", 2}, {"TH-0015", "その他", 2},
            {"TH-0016", "アカウント別", 15}, {"TH-0017", "ユーザー別", 15}, {"TH-0018", "メーラー別", 15},
            {"TT-0019", "外部メール", 15}, {"TS-0020", "設定", 1},   {"TI-0021", "アカウント設定", 20},
            {"TB-0022", "アドレス帳設定", 20}, {"TB-0023", "未登録", 22}, {"TB-0024", "登録済", 22},
            {"TU-0025", "ユーザー設定", 20}, {"TU-0026", "グループ設定", 20}, {"TE-0027", "メーラー設定", 20},
        };
        for (const Fixed& f : fixed)
            t.addNode(f.parent, QString::fromUtf8(f.key), QString::fromUtf8(f.tag), QString::fromUtf8(f.tag));
        const auto under = [&](const char* parent, const char* key, const char* tag) {
            t.addNode(tree.indexOf(QString::fromUtf8(parent)), QString::fromUtf8(key), QString::fromUtf8(tag),
                      QString::fromUtf8(tag));
        };
        under("TH-0005", "TH-1000", "家族");
        under("TH-1000", "TH-1001", "父");
        under("TN-0010", "TN-NONSHOW", "未開封");
        under("TN-0010", "TN-NONREGIST", "未登録");
        under("TA-0011", "TA-2002/04/30", "2002/04");
        under("TA-0011", "TA-2002/03/31", "2002/03");
        under("TH-0016", "MA-0001", "標準");
        under("TH-0016", "MA-0002", "仕事");
        under("TH-0017", "MU-0003", "母");
        under("TH-0018", "MM-0001", "メーラー1");
    }

    TempProgramFolder folder_;
    FakeClock clock_;
    std::array<Table, MailBoxes::kLastMail + 1> boxes_;
    Table users_;
};

}  // namespace kivotest

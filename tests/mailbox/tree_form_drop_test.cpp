// Files dropped from the desktop on the main list: on a mail holder's list
// the import asks for the box, on a save folder's list they are copied in
// (never over a file there), on any other list the drop only beeps.
#include "foundation/tables/folder_layout.h"
#include "mailbox/frame/tree_form.h"
#include "proxy/core/work_lock.h"
#include "store/tree/fixed_nodes.h"
#include "tests/store/folder_station.h"
#include "tests/store/store_ports_scope.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using kivotest::FolderStation;

// The frame's view over the station's tree, showing one node.
class DropFrameView : public TreeFormView {
public:
    explicit DropFrameView(FolderTree& tree) : tree_(tree) {}
    FolderTree* tree() override { return &tree_; }
    int shownNode() const override { return shown; }
    int askButtons(const QString& text, const QStringList&) override {
        asked << text;
        return 2;  // ｷｬﾝｾﾙ(C)
    }
    int shown = 0;
    QStringList asked;

private:
    FolderTree& tree_;
};

class DropOnList : public ::testing::Test {
protected:
    DropOnList() {
        QDir().mkpath(SaveFolder());
        // A suite before may leave the token taken.
        ProxyModule::WorkLockReset();
        ProxyModule::WorkLockFree(0);
    }
    // A file of the test's own outside the station's folders.
    QString dropped(const QString& relative, const QByteArray& bytes) {
        station.folder.put(QStringLiteral("desktop/") + relative, bytes);
        return station.folder.file(QStringLiteral("desktop/") + relative);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    FolderStation station;
    DropFrameView view{station.tree};
    TreeForm form{view};
    kivotest::StorePortsScope windowPort{[this](StorePorts& ports) { ports.window = &form; }};
};

TEST_F(DropOnList, ASaveFolderTakesCopiesAndKeepsWhatItHas) {
    const int saves = station.tree.addNode(station.fixed(FixedNodes::kSaveHolder), QStringLiteral("TD-1000"),
                                           QStringLiteral("family"), QStringLiteral("family"));
    QDir().mkpath(SaveFolder() + QStringLiteral("family"));
    view.shown = saves;
    const QString mail = dropped(QStringLiteral("a.eml"), "first");
    const QString folder = dropped(QStringLiteral("trip/day1.eml"), "day one").chopped(9);

    form.MailListFilesDropped({mail, folder});
    dropped(QStringLiteral("a.eml"), "second");
    form.MailListFilesDropped({mail});

    EXPECT_EQ(read(SaveFolder() + QStringLiteral("family/a.eml")), "first");
    EXPECT_EQ(read(SaveFolder() + QStringLiteral("family/trip/day1.eml")), "day one");
    EXPECT_TRUE(view.asked.isEmpty());
    EXPECT_TRUE(station.messages.isEmpty());
}

TEST_F(DropOnList, AMailHolderAsksForTheBoxAndOtherListsBeep) {
    const QString mail = dropped(QStringLiteral("a.eml"), "From: a@example.jp\r\n\r\nbody\r\n");
    view.shown = station.fixed(FixedNodes::kReceived);
    form.MailListFilesDropped({mail});
    EXPECT_EQ(view.asked, QStringList{QStringLiteral("ファイルがドラッグドロップされています\r\nインポートしますか？")});
    EXPECT_TRUE(station.messages.isEmpty());

    const int account = station.tree.addNode(station.fixed(FixedNodes::kByAccount), QStringLiteral("MA-0001"),
                                             QStringLiteral("family"), QStringLiteral("family"));
    for (const int node : {station.fixed(FixedNodes::kJunk), account}) {
        view.shown = node;
        form.MailListFilesDropped({mail});
    }
    EXPECT_EQ(station.messages, (QStringList{QStringLiteral("beep"), QStringLiteral("beep")}));
    EXPECT_EQ(view.asked.size(), 1);
}

}  // namespace

// Opens a box node of 100,000 mails in the mailbox window's list (the fill
// into the list model and the first paint, offscreen) and compares it with
// loading the same index file into a table; then the resident memory the
// open list holds above the idle figure, against the index file's size.
#include "bench/bench_mail_index.h"
#include "bench/bench_rounds.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "mailbox/frame/tree_form_settings.h"
#include "mailbox/lists/node_list_links.h"
#include "mailbox/lists/node_lists.h"
#include "mailbox/settings/station_settings_lists.h"
#include "foundation/ui/node_list_view.h"
#include "mailbox/tree/mailbox_folder_tree.h"
#include "store/tree/folder_tree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 7;

// Reads the process's VmRSS line from Linux's /proc: a line "VmRSS:   123456 kB" gives 123456.
// Without the file or the line the result is 0.
qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

double seconds(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e9;
}

// The mailbox window's list with its own box table, opened and closed again.
struct OpenBox {
    Table box;
    Table main;
    Table sub;
    MailboxFolderTree folders;
    NodeListWindow window;
    StationSettingsLists settingsLists{folders.tree()};
    TreeFormSettings settings = TreeFormStore::Load(1000, 700, 30);
    // Takes the members above it as arguments, so they must be declared, and thereby built, before
    // it.
    NodeLists lists{main, sub, folders, settings, window, settingsLists};
    QWidget frame;
    // The frame is the parent and deletes the view. It is declared after main, so the view is gone
    // before the table it shows.
    NodeListView* view = new NodeListView(main, &frame);

    explicit OpenBox(const QString& path) {
        AllDEF::SetTableColumns(TableKinds::kMail, box);
        LVBaseModule::LoadTableFile(box, path, 1, -1);
        // The registry keeps a pointer to this object's table. The destructor body clears the slot
        // before the members are destroyed, so it is not left pointing at a dead table.
        RegisterTable(0, &box);
        folders.build(QDate::currentDate());
        folders.tree().select(folders.tree().indexOfKey(QStringLiteral("TH-0003")));
        (new QVBoxLayout(&frame))->addWidget(view);
        frame.resize(1000, 700);
        frame.show();
        // Lets the empty window's show and layout finish here, so they fall neither into the timed
        // fill nor above the idle memory figure.
        QApplication::processEvents();
    }
    ~OpenBox() { RegisterTable(0, nullptr); }

    void openAndPaint() {
        lists.NodeListSet(-1);
        // Renders the frame at once; a paint left to the event loop would fall outside the
        // caller's timer.
        frame.grab();  // the first paint of the filled list
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is built, which picks the platform then. A value given by
    // the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("KIVO_SETTINGS_DIR", settings.path().toUtf8());
    qputenv("KIVO_PROGRAM_FOLDER", settings.path().toUtf8());  // the tree files of the bench's own
    QApplication app(argc, argv);
    QTemporaryDir dir;
    MailFolderSet(dir.path() + QLatin1Char('/'));
    const QString path = dir.path() + QStringLiteral("/box0.idx");
    {
        // The inner block ends the source table once it is saved, so its 100,000 rows are not
        // still held when memory is measured.
        Table source;
        AllDEF::SetTableColumns(TableKinds::kMail, source);
        BenchMailIndex::Fill(source, kRows);
        LVBaseModule::SaveTableFile(source, path, 1, -1);
    }
    const double fileMB = QFileInfo(path).size() / 1e6;

    // Memory first, before rounds leave freed memory behind.
    qint64 idleKiB = 0;
    qint64 openKiB = 0;
    {
        OpenBox open(path);
        // Taken after the constructor has loaded the box table, so the growth up to openKiB is
        // what the filled list and its paint add, not the table behind them.
        idleKiB = residentKiB();
        open.openAndPaint();
        QApplication::processEvents();
        openKiB = residentKiB();
    }

    Rounds fill, floor;
    int shown = 0;
    for (int round = 0; round < kRounds; ++round) {
        {
            // A fresh table each round, with its columns set before the timer starts, so the floor
            // is the load alone.
            Table t;
            AllDEF::SetTableColumns(TableKinds::kMail, t);
            floor.add(seconds([&] { LVBaseModule::LoadTableFile(t, path, 1, -1); }));
        }
        // The constructor loads the same index file again, but outside the timer: only the fill
        // and the paint are measured.
        OpenBox open(path);
        fill.add(seconds([&] { open.openAndPaint(); }));
        // Keeps the last round's count, printed beside kRows so that an incomplete fill shows.
        shown = open.main.rowCount();
    }

    const Rounds ratio = fill.over(floor);
    std::printf("node list: %d rows shown of %d, index file %.1f MB; median of %d rounds, spread min-max\n", shown,
                kRows, fileMB, kRounds);
    std::printf("open box node (fill + first paint) %.3f s; floor table load %.3f s  median ratio %.2f "
                "(spread %.2f-%.2f, goal at most 1.5)\n",
                fill.median(), floor.median(), ratio.median(), ratio.min(), ratio.max());
    // Turns KiB into MB of a million bytes, the unit of fileMB, so the two can be divided: 200,000
    // KiB become 204.8 MB.
    const double heldMB = (openKiB - idleKiB) * 1024.0 / 1e6;
    std::printf("memory: resident %.1f MB idle, %.1f MB with the list open: %.1f MB above idle, "
                "ratio %.2f of the index file (goal at most 3)\n",
                idleKiB * 1024.0 / 1e6, openKiB * 1024.0 / 1e6, heldMB, heldMB / fileMB);
    return 0;
}

// Opening the recipient picker over a station of 200 users, 50 groups and
// 2,000 address-book rows: its rules load the tables and build the list (cache
// cold: no list file yet; warm: the list file newer than the tables), and the
// window shows the list (its widgets made beforehand, as they are once per
// composer); against the floor of reading "user.ini" and
// "address.ini" as tables. Five rounds; prints the median ratios (goals: cold
// <= 3.0, warm <= 1.5).
#include "bench/bench_rounds.h"
#include "composer/picker/send_list_form.h"
#include "composer/ui/send_list_window.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "tests/composer/picker/picker_station.h"
#include "tests/support/temp_program_folder.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QAbstractItemModel>
#include <QListView>

#include <cstdio>

namespace {

constexpr int kRounds = 5;

// The picker opened once: its rules read the tables and build (cold) or
// read (warm) the list, and its window shows it. The window's widgets are
// made once per composer and are made here before the clock starts.
bool OpenPicker(const ComposePicker::PickerFiles& files, int expectedLines, Rounds* into) {
    // As the composer runs it: the list file is written once the picker shows,
    // and a long fill lets the window's events through.
    ComposePicker::PickerLinks links;
    links.later = [](std::function<void()> work) { QTimer::singleShot(0, qApp, std::move(work)); };
    links.pumpEvents = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    ComposePicker::SendListform form(files, links);
    ComposeWindowUi::SendListWindow window(form, [] { return true; });
    const double seconds = BenchRounds::Seconds([&] {
        form.Load();
        window.refresh();
    });
    if (into) into->add(seconds);
    return window.sendList()->model()->rowCount() == expectedLines;
}

bool ReadTables(const ComposePicker::PickerFiles& files) {
    Table users, book;
    AllDEF::SetTableColumns(TableKinds::kUser, users);
    AllDEF::SetTableColumns(TableKinds::kAddress, book);
    LVBaseModule::LoadTableFile(users, files.users, 2, 0);
    LVBaseModule::LoadTableFile(book, files.addressBook, 100, 0);
    return users.rowCount() == 250 && book.rowCount() == 2000;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kivotest::TempProgramFolder folder;
    pickertest::WriteLargeStation(folder, 200, 50, 2000);
    const ComposePicker::PickerFiles files = pickertest::FilesIn(folder);
    constexpr int kLines = 2250;
    const bool opened = OpenPicker(files, kLines, nullptr);
    QCoreApplication::processEvents();
    if (!opened) {
        std::fprintf(stderr, "the picker did not list %d lines\n", kLines);
        return 1;
    }
    Rounds cold, warm, floor;
    for (int round = 0; round < kRounds; ++round) {
        bool ok = true;
        floor.add(BenchRounds::Seconds([&] { ok = ReadTables(files) && ok; }));
        QFile::remove(files.sendList);
        ok = OpenPicker(files, kLines, &cold) && ok;
        QCoreApplication::processEvents();
        ok = QFile::exists(files.sendList) && ok;
        ok = OpenPicker(files, kLines, &warm) && ok;
        QCoreApplication::processEvents();
        if (!ok) {
            std::fprintf(stderr, "round %d failed\n", round + 1);
            return 1;
        }
        std::printf("  round %d: cold %.4f s, warm %.4f s, tables %.4f s\n", round + 1, cold.last(), warm.last(),
                    floor.last());
    }
    const Rounds coldRatio = cold.over(floor), warmRatio = warm.over(floor);
    std::printf("recipient picker, cache cold: median ratio %.2f over %d rounds, spread %.2f-%.2f  (goal <= 3.00)\n",
                coldRatio.median(), kRounds, coldRatio.min(), coldRatio.max());
    std::printf("recipient picker, cache warm: median ratio %.2f over %d rounds, spread %.2f-%.2f  (goal <= 1.50)\n",
                warmRatio.median(), kRounds, warmRatio.min(), warmRatio.max());
    return 0;
}

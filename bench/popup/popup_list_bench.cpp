// The pop-up's list of new mail: a "PopUp" record naming 1,000 mails until
// the window has drawn the list, against the floor of loading the same list
// file into a table. Five rounds; the median ratio counts.
#include "bench/bench_rounds.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/image_list.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/ui/node_list_view.h"
#include "popup/shell/pop_form.h"
#include "popup/ui/pop_form_window.h"
#include "tests/popup/fixtures/popup_lists.h"
#include "tests/support/temp_program_folder.h"

#include <QApplication>

#include <cstdio>

namespace {

constexpr int kRounds = 5;
constexpr int kMails = 1000;

// The date parts cycle at different lengths, and the day stays within 1 to 28. Row 29 gets day 2,
// hour 5 and minute 29: "2026/12/02 05:29:00".
std::vector<popuptest::MailLine> Mails() {
    std::vector<popuptest::MailLine> rows;
    for (int i = 0; i < kMails; ++i) {
        rows.push_back({QStringLiteral("m%1").arg(i), QStringLiteral("お知らせ第%1号（年末の予定について）").arg(i),
                        QStringLiteral("2026/12/%1 %2:%3:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                            .arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
                        QStringLiteral("\"送り主 %1\" <sender%1@example.jp>").arg(i), QStringLiteral("taro@example.jp")});
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come first. It
    // lets the window be drawn without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kivotest::TempProgramFolder folder;
    MailFolderSet(folder.path());
    ImageList large, small, tree;
    PublishImageLists({&large, &small, &tree});
    const QString list = TableFileName(0);
    if (!popuptest::WriteMailList(list, Mails())) {
        std::fprintf(stderr, "the list file could not be written\n");
        return 1;
    }
    const QString line = popuptest::PopUpLine(list, 0);

    // The window works on this form by reference, so the form is declared first and destroyed
    // after it.
    PopForm form(nullptr, {});
    form.load(folder.path());
    PopFormWindow window(form);
    window.resize(600, 400);
    window.show();

    // repaint() draws at once, where update() would only queue the drawing and leave it outside
    // the measured time. The rows are painted on the viewport, so that is repainted too. The exact
    // row count also requires each record to replace the old list: appended rows would give 2,000
    // on the second call.
    auto popUp = [&] {
        form.MailChk(line);
        window.repaint();
        window.mailList()->viewport()->repaint();
        return form.PopUpList.rowCount() == kMails;
    };
    auto floorLoad = [&] {
        // A new table for each call, so every load starts from zero rows.
        Table table;
        AllDEF::SetTableColumns(TableKinds::kMailOwn, table);
        LVBaseModule::LoadTableFile(table, list, 1, -1);
        return table.rowCount() == kMails;
    };
    // Warm: the fonts, the file cache and the row pictures.
    if (!popUp() || !floorLoad()) {
        std::fprintf(stderr, "the warm-up did not load %d rows\n", kMails);
        return 1;
    }
    Rounds floor, shown;
    for (int r = 0; r < kRounds; ++r) {
        bool ok = true;
        // The load stands before "&& ok" so that it is always run; the other way round, an earlier
        // failure would skip it.
        const double f = BenchRounds::Seconds([&] { ok = floorLoad() && ok; });
        const double p = BenchRounds::Seconds([&] { ok = popUp() && ok; });
        if (!ok) {
            std::fprintf(stderr, "round %d: the rows did not all load\n", r + 1);
            return 1;
        }
        floor.add(f);
        shown.add(p);
        std::printf("round %d: pop-up %.1f ms, table load %.1f ms\n", r + 1, p * 1000, f * 1000);
        std::fflush(stdout);
    }
    const Rounds ratio = shown.over(floor);
    std::printf("pop-up %.1f ms, table load %.1f ms (medians); ratio %.2f .. %.2f\n", shown.median() * 1000,
                floor.median() * 1000, ratio.min(), ratio.max());
    std::printf("median ratio %.2f (target at most 2.0)\n", ratio.median());
    // The lists are locals of main, so the published pointers are withdrawn before the lists go
    // out of scope.
    PublishImageLists({});
    return 0;
}

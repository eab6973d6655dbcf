// The mailbox window's settings (application "Ostrel", section "TreeForm"):
// read once when the window loads, written once when it closes for good. The
// section's packed-mail and no-user modes and the desktop pet's settings live
// in MainOptions (MailboxOptionStore): the main program reads them at its
// start and the window writes them with the rest.
#pragma once

#include "maillib/companions/mailbox_options.h"

#include <QString>
#include <QStringList>

#include <array>

// The stored column choice of one list kind: a visibility text (one digit a
// column) and an order text (two digits a column, "" the design order).
struct ListColumnChoice {
    int listKind = 0;
    QString visibility;
    QString order;
};

struct TreeFormSettings {
    // The splitter position in twips: left of the vertical splitter, top of
    // the horizontal one.
    double crossX = 0;
    double crossY = 0;
    // "メール開始日", "メール終了日": days back to the newest day of the date
    // range, and the days in it.
    std::array<int, 2> mailShowRange{0, 7};
    int packedShowMonths = 12;
    // Days, weeks and months of the charts; a stored 0 reads as the default.
    std::array<int, 3> chartUnitCounts{30, 15, 12};
    // List kinds 7, 9, 10, 11, 16, 8, 17, 19.
    std::array<ListColumnChoice, 8> columns;
    bool treeSpeedMode = true;
    bool findOutWindowMode = false;
    // The list control's view value of the main list (0 large icons, 1 small
    // icons, 2 list, 3 report).
    int viewValue = 3;
    bool toolbarShown = true;
    bool statusBarShown = true;
    QStringList findHistory;

    // The column choice of a list kind (null for a kind the window keeps none of).
    ListColumnChoice* columnsOf(int listKind);
    const ListColumnChoice* columnsOf(int listKind) const;
};

namespace TreeFormStore {

inline const QString& kSection = MailboxOptionStore::kSection;

// The stored settings; the splitter defaults come from the client area:
// 3/10 of its width, 2/5 of its height below the tool bar.
TreeFormSettings Load(double clientWidth, double clientHeight, double toolbarHeight);
// Writes every key in the order the window keeps them.
void Save(const TreeFormSettings& settings);

// The view mode the window opens with for a stored view value: 0 large
// icons for 0, 1 list for 2, 2 report for any other value.
int ViewModeOfStored(int viewValue);
// The list control's view value of a view mode (0, 1, 2 as above).
int ViewValueOfMode(int viewMode);

}  // namespace TreeFormStore

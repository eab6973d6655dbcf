// Small window routines of the pop-up notifier that the emoticon picker links
// too: the caption with the version, and the selection of one row.
#pragma once

#include <QString>

class QObject;
class Table;

namespace PopUpModule {

// tag, then "[ﾊﾞｰｼﾞｮﾝ major.minor.revision]" of the running program.
QString CaptionWithVersion(const QString& tag);
// Sets the window's caption (its "windowTitle") from its text property "Tag".
void FormCaptionVerSet(QObject& window);

// When the table has rows and row is one of them: selects it (select not 0)
// and scrolls it into view. Unlike the main program's routine it leaves the
// table's multiple selection as it is.
void SelectRow(Table& table, int row, int select);

}  // namespace PopUpModule

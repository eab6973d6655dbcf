/*
 * Composes window captions from a tag and the version text, and brings one table row into view.
 */
#include "companion/popup_routines.h"

#include "companion/companion_texts.h"
#include "foundation/tables/table.h"
#include "foundation/text/version_text.h"

#include <QObject>
#include <QVariant>

namespace PopUpModule {

QString CaptionWithVersion(const QString& tag) { return tag + AllDEF::VersionTextGet(CompanionTexts::kVersionWord); }

void FormCaptionVerSet(QObject& window) {
    // Both properties go by name, so any QObject will do; without a "Tag" the caption is the
    // version alone.
    window.setProperty("windowTitle", CaptionWithVersion(window.property("Tag").toString()));
}

void SelectRow(Table& table, int row, int select) {
    if (table.rowCount() == 0 || row < 1 || row > table.rowCount()) return;
    // Rows count from 1; with select 0 the row is only scrolled to.
    if (select != 0) table.setSelected(row, true);
    table.scrollTo(row);
}

}  // namespace PopUpModule

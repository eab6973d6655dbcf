/*
 * Joins a tag and the version text into a caption, and selects or scrolls to a table row, ignoring
 * rows below 1.
 */
#include "face/shared_builds.h"

#include "face/face_texts.h"
#include "foundation/tables/table.h"
#include "foundation/text/version_text.h"

namespace FaceBuilds {

QString FormCaptionVerSet(const QString& tag) { return tag + AllDEF::VersionTextGet(FaceTexts::kVersionPrefix); }

void SelectRow(Table& table, int row, int select) {
    if (table.rowCount() == 0 || row < 1) return;
    if (select != 0) table.setSelected(row, true);
    table.scrollTo(row);
}

}  // namespace FaceBuilds

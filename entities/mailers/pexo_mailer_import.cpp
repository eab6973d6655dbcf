/*
 * Brings the mail-client table into line with a PostPet pet list. ChooseSource settles the PostPet
 * folder, its program and the list file, either from the pet switcher's program path or from a
 * file the user picks. PexoMailerImport loads the list into a table of its own, adds or updates a
 * row for each pet, then removes rows whose pet is gone. The table is saved once at the end, and
 * only if something changed.
 */
#include "entities/mailers/pexo_mailer_import.h"

#include "entities/accounts/id_high_water.h"
#include "entities/mailers/mailer_form.h"
#include "entities/users/pet_names.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/pexo_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace PexoImport {

namespace {

constexpr int kNoIcons = 100;
constexpr int kAnswerYes = 6;

// Keeps the closing "/", so "/a/b.exe" gives "/a/". Without any "/" the position is -1, the length
// 0 and the result "".
QString FolderOf(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('/')) + 1); }

// The first "postpet*" program of the folder, letter case ignored; "" for none.
QString PostPetProgramIn(const QString& folder) {
    const QStringList names = QDir(folder).entryList({QStringLiteral("postpet*")}, QDir::Files, QDir::Name);
    return names.value(0);
}

struct Source {
    QString folder;    // the PostPet folder, ending in "/"
    QString program;   // its executable name
    QString petList;   // the pet list file
};

// Returns false when no usable source was found, and the import then ends before it touches the
// table.
bool ChooseSource(bool interactive, const Links& links, Source& source) {
    const QString programPath = links.programPath ? links.programPath() : QString();
    const QString petRoom = FolderOf(programPath) + kPetRoom;
    if (!interactive) {
        // The program path's own letters: a folder in other case is another folder here.
        source.folder = FolderOf(programPath);
        source.program = programPath.mid(source.folder.size());
        source.petList = petRoom + QLatin1Char('/') + kPetList;
        // An empty program path, or one without a folder, ends here.
        return !source.folder.isEmpty();
    }
    const QString chosen = links.choosePetList ? links.choosePetList(petRoom, kPetList) : QString();
    if (chosen.isEmpty()) return false;
    const QString chosenFolder = FolderOf(chosen);
    // The PostPet folder is what stands before the pet room: for "/x/ペットの部屋/" the marker is found
    // at 2 and the first 3 characters, "/x/", are kept. A list outside such a folder is refused.
    const QString marker = QLatin1Char('/') + kPetRoom + QLatin1Char('/');
    const qsizetype at = chosenFolder.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0) return false;
    source.folder = chosenFolder.left(at + 1);
    source.program = PostPetProgramIn(source.folder);
    source.petList = chosen;
    // New rows need an executable name, so a folder without a matching program is refused as well.
    return !source.program.isEmpty();
}

}  // namespace

QString RemovalQuestion(const QString& petName) {
    return QStringLiteral("ペット登録［") + petName + QStringLiteral("］が削除されています\r\nメーラー登録から削除しますか？");
}

bool PexoMailerImport(bool interactive, const Links& links) {
    Table* mailersPtr = TableList(MailBoxes::kMailers);
    if (!mailersPtr) return false;
    Table& mailers = *mailersPtr;
    Source source;
    if (!ChooseSource(interactive, links, source)) return false;

    Table pets;
    AllDEF::SetTableColumns(TableKinds::kPexo, pets);
    const QFileInfo petFile(source.petList);
    // A file that cannot be read leaves pets empty: the first loop does nothing and listRead keeps
    // the second from removing every pet's row.
    if (petFile.isFile() && petFile.isReadable()) LVBaseModule::LoadTableFile(pets, source.petList, kNoIcons, 0);
    // Only a pet list that was read and names pets can tell that a pet is gone.
    const bool listRead = pets.rowCount() > 0;

    bool changed = false;
    // The ids of rows removed below are never handed out again.
    const int highest = IdHighWater::HighestInColumn(mailers, MailerRow::kMailerId);
    // Taken once and counted up here, because the mark is recorded only at the end. Starting at 8,
    // two new pets get 8 and 9, and 9 is recorded.
    int nextId = IdHighWater::NextId(IdHighWater::kMailerIdMark, highest);
    for (int p = 1; p <= pets.rowCount(); ++p) {
        const QString nick =
            MailerTexts::kPetNickPrefix + pets.cell(p, PexoRow::kPetName) + MailerTexts::kPetNickSuffix;
        const QString kind = pets.cell(p, PexoRow::kPetKind);
        // A pet name listed twice finds the row added for its first entry, so it gets no second
        // row.
        const int row = LVBaseModule::FindRow(mailers, MailerRow::kNickName, nick, 0);
        if (row > 0) {
            // Rows without the "1" keep their kind, whatever the list says.
            if (mailers.cell(row, MailerRow::kPexo) == QLatin1String("1") &&
                mailers.cell(row, MailerRow::kPetKind) != kind) {
                mailers.setCell(row, MailerRow::kPetKind, kind);
                const int image = AllDEF::ImageIndexGet(kind);
                mailers.setRowImages(row, image, image);
                changed = true;
            }
            continue;
        }
        const int added = mailers.addRow(nick);
        const QStringList cells = {nick, source.folder, source.program, QStringLiteral("1"),
                                   IdHighWater::IdText(nextId++), kind, QStringLiteral("1")};
        // Starts at 1 because addRow was already given the nickname for column 0.
        for (int c = 1; c < cells.size(); ++c) mailers.setCell(added, c, cells[c]);
        const int image = AllDEF::ImageIndexGet(kind);
        mailers.setRowImages(added, image, image);
        changed = true;
    }

    // This pass must follow the one above. A pet whose kind changed has its row updated by then,
    // so the name and kind pair is found; in the other order the row would look like that of a
    // removed pet.
    for (int row = 1; listRead && row <= mailers.rowCount();) {
        const QString petName = MailModule::PetNameGet(mailers.cell(row, MailerRow::kNickName), 1);
        const QString kind = mailers.cell(row, MailerRow::kPetKind);
        // The folder test spares rows that belong to another PostPet folder.
        const bool examined = mailers.cell(row, MailerRow::kFolder) == source.folder && !petName.isEmpty() &&
                              !kind.isEmpty() && mailers.cell(row, MailerRow::kPexo) == QLatin1String("1");
        // The question comes last, so it is asked only for rows that would really go. An
        // interactive run without askYesNo keeps the row; the other mode removes it unasked.
        if (examined &&
            LVBaseModule::FindRowMulti(pets, 1, {PexoRow::kPetName, petName, PexoRow::kPetKind, kind}) == 0 &&
            (!interactive || (links.askYesNo && links.askYesNo(RemovalQuestion(petName)) == kAnswerYes))) {
            mailers.removeRow(row);
            changed = true;
            continue;  // the row that moved up is examined in its place
        }
        ++row;
    }

    if (changed) {
        // The highest id from before the removals counts too, since its row may be gone from the
        // table now.
        IdHighWater::Record(IdHighWater::kMailerIdMark, std::max(highest, nextId - 1));
        MailerTable::Save(mailers);
        if (links.changed) links.changed();
    }
    return changed;
}

}  // namespace PexoImport

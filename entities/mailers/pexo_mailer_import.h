// Keeps one PostPet mail-client row per pet of the pet switcher's pet list
// ("Pexo.ini" in the pet room): new pets get a row, a changed kind is
// followed, and rows of pets gone from the list are removed (asked first
// when the user runs the import).
#pragma once

#include <QString>

#include <functional>

namespace PexoImport {

inline const QString kPetRoom = QStringLiteral("ペットの部屋");
inline const QString kPetList = QStringLiteral("Pexo.ini");

struct Links {
    // The pet switcher's PostPet program path ("ペット実行"); "" when none.
    std::function<QString()> programPath;
    // Interactive: the open-file dialog in a folder with a file name; "" cancelled.
    std::function<QString(const QString& folder, const QString& fileName)> choosePetList;
    // Interactive: the removal question; 6 for Yes.
    std::function<int(const QString& text)> askYesNo;
    // After a change was saved: node counts and the open mail-client list.
    std::function<void()> changed;
};

// The removal question for a pet.
QString RemovalQuestion(const QString& petName);

// interactive: from the import menu; false: the pet switcher reported its
// pet list changed. True when the table changed.
bool PexoMailerImport(bool interactive, const Links& links);

}  // namespace PexoImport

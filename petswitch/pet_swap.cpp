#include "petswitch/pet_swap.h"

#include "petswitch/pet_file_steps.h"
#include "petswitch/pet_fs.h"
#include "petswitch/pexo_texts.h"
#include "petswitch/swap_journal.h"

namespace PetSwap {

namespace {

using PetFs::Exists;

// The copy and the move of one kind of item: the friend book is a file, a
// mail holder a folder.
struct ItemSteps {
    bool (*copy)(SwapJournal&, const QString& from, const QString& to);
    bool (*move)(SwapJournal&, const QString& from, const QString& to);
};
constexpr ItemSteps kFileSteps{PexoModule::PetFileCopy, PexoModule::PetFileMove};
constexpr ItemSteps kFolderSteps{PexoModule::PetFolderCopy, PexoModule::PetFolderMove};

// One shared item on a wake: one copy comes from A (the shared folder) to B
// (PostPet's folder). When both hold it B's goes; when neither does the
// pet's own spare becomes the shared one.
bool wakeShared(SwapJournal& j, const ItemSteps& steps, const QString& name, const QString& a, const QString& b,
                const QString& s) {
    const bool inA = Exists(a + name);
    const bool inB = Exists(b + name);
    if (inA && inB && !j.remove(b + name)) return false;
    if (!inA && !inB && !steps.copy(j, s + name, a + name)) return false;
    return steps.move(j, a + name, b + name);
}

// One shared item on a sleep: the pet's folder keeps a spare, then the item
// goes to the shared folder.
bool sleepShared(SwapJournal& j, const ItemSteps& steps, const QString& name, const QString& a, const QString& b,
                 const QString& d, const QString& s) {
    if (!Exists(d + name) && !steps.copy(j, s + name, d + name)) return false;
    return steps.move(j, a + name, b + name);
}

// One item of the pet's own on a wake: PostPet's copy goes when the pet
// brings its own; when neither has one, the shared folder's spare is given
// to the pet first.
bool wakeOwn(SwapJournal& j, const ItemSteps& steps, const QString& name, const QString& d, const QString& s,
             const QString& h) {
    const bool inD = Exists(d + name);
    const bool inS = Exists(s + name);
    if (inD && inS && !j.remove(d + name)) return false;
    if (!inD && !inS && !steps.copy(j, h + name, s + name)) return false;
    return steps.move(j, s + name, d + name);
}

// One item of the pet's own on a sleep: the shared folder keeps a spare,
// then the item goes to the pet's folder.
bool sleepOwn(SwapJournal& j, const ItemSteps& steps, const QString& name, const QString& d, const QString& s,
              const QString& h) {
    if (!Exists(h + name) && !steps.copy(j, s + name, h + name)) return false;
    return steps.move(j, s + name, d + name);
}

}  // namespace

bool PetInfoChg(SwapJournal& j, const QString& destination, const QString& source, const Sharing& sharing,
                const PexoPaths::Paths& paths) {
    const QString& d = destination;
    const QString& s = source;
    const QString& p = paths.postPet;
    const QString& h = paths.shared;
    const bool wake = d == p;
    const QString a = wake ? h : s;
    const QString b = wake ? p : h;

    if (!PexoModule::PetFileMove(j, s + PexoTexts::kSettingsFile, d + PexoTexts::kSettingsFile)) return false;
    if (!PexoModule::PetFileMove(j, s + PexoTexts::kSettingsBackup, d + PexoTexts::kSettingsBackup)) return false;

    const auto item = [&](const ItemSteps& steps, const QString& name, bool shared) {
        if (shared) return wake ? wakeShared(j, steps, name, a, b, s) : sleepShared(j, steps, name, a, b, d, s);
        return wake ? wakeOwn(j, steps, name, d, s, h) : sleepOwn(j, steps, name, d, s, h);
    };
    return item(kFileSteps, PexoTexts::kFriendBook, sharing.friendBook) &&
           item(kFolderSteps, PexoTexts::kReceiveHolder, sharing.holders) &&
           item(kFolderSteps, PexoTexts::kSendHolder, sharing.holders);
}

}  // namespace PetSwap

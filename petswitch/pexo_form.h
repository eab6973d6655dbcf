// The pet switcher's rules without its window: the program's state, its
// start and close, the lines of the channel, the swap of pets in and out of
// PostPet's folder, and the commands of the window and of its dialogs.
#pragma once

#include "foundation/tables/table.h"
#include "petswitch/pet_swap.h"
#include "petswitch/pet_windows.h"
#include "petswitch/pexo_links.h"
#include "petswitch/pexo_paths.h"

#include <QString>

#include <vector>

class PexoForm {
public:
    explicit PexoForm(PexoLinks links);
    PexoForm(const PexoForm&) = delete;
    PexoForm& operator=(const PexoForm&) = delete;

    // Start, once the channel slot is held: false when PostPet's program
    // cannot be found or the main program ordered the end meanwhile, the
    // program then closes. A "PostPet" line that comes while the family
    // looks for PostPet is answered at once and worked once the pets are
    // read.
    bool load();
    // The channel slot is held (or not).
    void setRegistered(bool registered) { registered_ = registered; }
    bool registered() const { return registered_; }
    // Close: "Quit" unless a "Q" line closed the window, then the awake pet
    // goes to sleep as the user wants.
    void unload();
    bool closedByChannel() const { return closedByChannel_; }

    // A whole line from the main program.
    void lineArrived(const QString& line);
    void MailChk(const QString& text);
    // MailChk's work after its "Ack": the named pet found and woken.
    void MailPetWake(const QString& text);

    // Commands.
    void PetCall();
    int PetReturn(int mode);
    void PetNewCommand();
    void PetMoveCommand();
    void HolderCommand();
    void ShareCommand();
    void EditCommand();
    void ViewCommand(int entry);

    // The dialogs' work.
    // Saves the edited row when anything changed; tells the main program.
    void EditRegister(int row, const QString& kind, const QString& name, const QString& folder);
    // Deletes the row's pet; false when the dialog stays open.
    bool EditDelete(int row);
    // Takes the sharing flags and stores them.
    void ShareSet(bool friendBook, bool holders);

    // Parts used by the commands.
    int PetUnkownChk();
    int PetAccess(int& row, int mode);
    void PetHolderMove(bool friendBook, bool holders, const QString& settingsFile, const QString& postPet);
    // Deletes a pet's folder, only one strictly inside the pet room that is
    // neither the shared folder nor PostPet's; false when refused.
    bool PetFolderDelete(const QString& folder);

    // State.
    Table& petList() { return petList_; }
    const PexoPaths::Paths& paths() const { return paths_; }
    PetSwap::Sharing sharing() const { return sharing_; }
    int selectedRow() const { return selected_; }
    void setSelectedRow(int row) { selected_ = row; }
    int awakePet() const { return awakePet_; }
    int viewMode() const { return viewMode_; }
    bool pSeen() const { return pSeen_; }
    const std::vector<EmuWindowsModule::FoundWindow>& processList() const { return processList_; }

private:
    int find(int mask);
    void setPaths(const QString& program);
    void makePetRoom();
    bool startPostPet();
    // Puts the pet of row (in PostPet's folder) to sleep and forgets the
    // awake pet, as one swap; false (told) when it could not be done.
    bool sleepPet(const QString& folder);
    bool closePostPet(int windowRow);
    void recordAwake(int row);
    QString runningPetName() const;
    int runningWindowRow() const;

    PexoLinks links_;
    PexoPaths::Paths paths_;
    PetSwap::Sharing sharing_;
    Table petList_;
    Table workList_;
    std::vector<EmuWindowsModule::FoundWindow> processList_;
    int selected_ = 0;
    int awakePet_ = 0;
    int viewMode_ = 0;
    bool registered_ = false;
    bool pSeen_ = false;
    bool closedByChannel_ = false;
    bool starting_ = false;
    QStringList startLines_;
};

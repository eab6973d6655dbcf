// The mailbox window as the main program's wiring holds it. The window stands
// above the main program, which knows it only through this port; the mailbox
// window's library makes it (MakeStationMailbox), the wiring hands it the
// calls that lead back into the main window and the station's dialogs.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class AcountTreeLink;
class Table;
class TreeWindow;

struct StationMailboxCalls {
    // Closing the window releases the main window's button that shows it.
    std::function<void()> explorerRelease;
    // The window's log button was pressed or released.
    std::function<void(bool pressed)> logButton;
    // The address-book entry dialog (the table's row, mode); the row saved.
    std::function<int(const Table& table, int row, int mode)> addressFormOpen;
    // The File menu's friend-book and CSV address-book imports.
    std::function<void()> friendBookImport;
    std::function<void()> csvAddressImport;
};

class StationMailbox {
public:
    virtual ~StationMailbox() = default;
    // The store's window from the start (idle until the load).
    virtual TreeWindow& treeWindow() = 0;
    // The account dialog's link to the window's account nodes and lists.
    virtual AcountTreeLink& acountLink() = 0;
    virtual void Load(int programState) = 0;
    virtual void Unload() = 0;
    // Shows (1) or hides (0) it; the shown window's handle, else 0.
    virtual quint64 Show(int value) = 0;
    // The pet switcher changed its pet list: the PostPet mail clients follow
    // silently while the window is loaded.
    virtual void PostPetEdited() = 0;
    // Deletes a user and gives its mails their owners now.
    virtual void UserDelMailReset(const QString& userId) = 0;
};

std::unique_ptr<StationMailbox> MakeStationMailbox(StationMailboxCalls calls);

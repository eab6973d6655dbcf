// The mailbox window's tool bar without its widgets: the build (with or
// without the POSTPET button), the kept positions, the buttons' states and
// the dispatch of a press by key. The widget bar mirrors the buttons and
// hands every press here. Commands of the open list run under the window's
// work token, as the same commands from the list menu do; a press refused
// the token is dropped.
#pragma once

#include "mailbox/toolbar/tool_buttons.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

class TreeForm;

// What a press asks of the window and of the main program. An empty call
// does nothing.
struct ToolbarCalls {
    // The state of the open list.
    std::function<int()> listRows;
    std::function<int()> openNodeKind;
    std::function<bool()> shiftDown;
    std::function<void()> beep;
    // The main form's log button takes this state; its window comes to the
    // front or hides.
    std::function<void(bool pressed)> logButton;
    std::function<void()> faceWindowShow;
    // The mail-check settings on the page shown last.
    std::function<void()> settingsShow;
    std::function<void()> newMail;
    // Prints the shown mail's text without a dialog.
    std::function<void()> printShown;
    std::function<void(int mode)> listViewModeSet;
    std::function<void(int view)> mailViewSet;
    // The pet's settings dialog; whether it is open.
    std::function<void()> petSetFormStart;
    std::function<bool()> petSetFormOpen;
    std::function<void(int count)> pumpEvents;
    std::function<quint64()> windowHandle;
    // The print entry of the File menu, kept in step with the print button.
    std::function<void(bool enabled)> printMenuEnable;
};

// The commands of later parts, reached by name; the main program leaves them
// empty until those parts exist. A list command names its menu entry by its
// caption ("" for the command value -1).
struct ToolbarLaterCalls {
    std::function<void()> messageBoard;
    std::function<void()> listItemOpen;
    std::function<void(const QString& entry)> mailListCmd;
    std::function<void(int nodeKind, const QString& entry)> outMailListCmd;
    std::function<void()> findStart;
    std::function<void()> findStop;
    std::function<void()> chartMenu;
    std::function<void()> helpContents;
};

// The bar's widgets follow the buttons through this.
class ToolbarMirror {
public:
    virtual ~ToolbarMirror() = default;
    virtual void buttonsBuilt(const QList<ToolButton>& buttons) = 0;
    // A button (1-based) changed its state, picture, key or tip.
    virtual void buttonChanged(int position, const ToolButton& button) = 0;
};

class TreeToolbar {
public:
    TreeToolbar(TreeForm& form, ToolbarCalls calls, ToolbarLaterCalls later);

    void setMirror(ToolbarMirror* mirror) { mirror_ = mirror; }
    // TreeForm::ToolbarBuild: the rows in order, the kept positions stored;
    // the POSTPET button when the PostPet client is installed or the plug-in
    // folder lies in the program folder.
    void Build(bool postPetInstalled, bool pluginFolderExists);

    int count() const { return int(buttons_.size()); }
    const ToolButton& button(int position) const { return buttons_[position - 1]; }
    // 0 when no button has the key.
    int positionOfKey(const QString& key) const;
    int kept(ToolKept which) const { return kept_[size_t(which)]; }

    void setEnabled(int position, bool enabled);
    void setPressed(int position, bool pressed);
    void setPicture(int position, const QString& image);
    void setTip(int position, const QString& tip);
    // The search's FIND button becomes FINDSTOP (key and picture) and back.
    void setSearching(bool searching);
    // TreeModule::ConnectButtonSet: the message-board button's picture and tip.
    void ConnectButtonSet(bool connected);

    // ButtonClick: the button at position was pressed (its new pressed
    // state for check buttons).
    void ButtonClick(int position, bool pressed);

    // The please-wait buttons' picture for a random 0 .. 9.
    static QString WaitPictureKey(int n);

    // The menu entries the buttons run (captions of the mail-list menu and
    // of the external mailboxes' menu).
    static const QString kReceivedEntry;
    static const QString kReplyEntry;
    static const QString kForwardEntry;
    static const QString kMailerEntry;
    static const QString kUserEntry;

private:
    void changed(int position);
    void petPress();
    // The command step of a list button: entry (or a body view 0..2 for
    // view >= 0) and the external mailboxes' entry.
    void listCommand(const QString& entry, const QString& outerEntry, int view);
    bool lockTake();
    void lockFree();
    int rows() const { return calls_.listRows ? calls_.listRows() : 0; }
    void beep() const;

    TreeForm& form_;
    ToolbarCalls calls_;
    ToolbarLaterCalls later_;
    ToolbarMirror* mirror_ = nullptr;
    QList<ToolButton> buttons_;
    std::array<int, size_t(ToolKept::kCount)> kept_{};
    bool postPetInstalled_ = false;
};

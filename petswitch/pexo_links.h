// What the pet switcher's rules ask of their window and of the world around
// them: message boxes, the file chooser, the dialogs, the channel, PostPet's
// program and windows. The window fills the first part; the rest has its
// working defaults, which tests replace.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

struct MoveChoice {
    bool ok = false;
    QString settingsFile;  // the chosen "PostPet*.ppc" of the other PostPet folder
    bool friendBook = true;
    bool holders = false;
};

struct PexoLinks {
    // Message box titled "確認" with an OK button.
    std::function<void(const QString& text)> msgOk;
    // Question titled "確認": true for Yes.
    std::function<bool(const QString& text)> askYesNo;
    // Question titled "削除確認", No preselected: true for Yes.
    std::function<bool(const QString& text)> askDelete;
    std::function<void()> beep;
    // The open-file dialog: the chosen path, "" when cancelled.
    std::function<QString(const QString& folder, const QString& fileName)> chooseFile;
    // The dialogs, shown modally.
    std::function<void(int row)> openEdit;
    std::function<MoveChoice(const QString& postPetFolder)> openMove;
    std::function<void()> openShare;
    // The window.
    std::function<void()> minimize;
    std::function<void()> closeWindow;
    std::function<void()> takeFocus;
    std::function<void(int row)> selectRow;
    std::function<void(bool enabled)> enableNew;
    std::function<void()> listChanged;
    std::function<void()> folderChanged;
    std::function<void(int viewMode)> viewChanged;

    // A line to the main program.
    std::function<bool(const QString& line)> sendToMain;
    // Whether the main program ordered the end while a dialog was open (the
    // dialog was then closed as if cancelled).
    std::function<bool()> endOrdered;

    // PostPet itself: its start and its windows (defaults: the program
    // started without a shell, the window system's close and raise).
    std::function<bool(const QString& program)> startProgram;
    std::function<bool(quint64 handle)> closeWindowOf;
    std::function<bool(quint64 handle)> raiseWindow;
    // Whether PostPet's windows can be seen at all (default: an X display
    // is named); where they cannot, a wait for one ends at once.
    std::function<bool()> canSeeWindows;
    // How long a wait for PostPet lasts (ms).
    int accessWaitMs = 20000;
};

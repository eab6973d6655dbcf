// The emoticon picker's rules without its widgets: the face list read from
// and written to the face file, the search by reading, registering and
// deleting, the settings and the channel's one letter. FaceWindow shows the
// table and the boxes and forwards the clicks; the paste itself is a port.
#pragma once

#include "foundation/tables/table.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class FaceForm : public QObject {
    Q_OBJECT
public:
    struct Ports {
        // The open dialog, starting in folder: the chosen path, "" when cancelled.
        std::function<QString(const QString& folder)> openDialog;
        // The delete question; true for Yes.
        std::function<bool(const QString& question, const QString& title)> askYesNo;
        std::function<void()> beep;
        // The paste into the window under the target; restore: the face is
        // put on the clipboard first and the clipboard restored after.
        std::function<void(bool restore)> paste;
        // Puts a text on the clipboard.
        std::function<void(const QString& text)> clipboardSet;
    };

    static constexpr int kFacesAlone = 2;
    static constexpr int kFacesAndReadings = 3;

    // programFolder ends in "/": the face file and "FaceImage.ini" lie there.
    FaceForm(const QString& programFolder, Ports ports, QObject* parent = nullptr);

    Table& list() { return list_; }
    const Table& list() const { return list_; }

    // State the window shows and edits.
    QString FaceFileName;
    int ListViewMode = kFacesAlone;
    int ListFontSize = 9;
    bool QuitByMain = false;
    // The list's tag: the hint, then the row of the last search hit.
    QString listTag;
    QString faceFolder;
    // FaceText(0) the face, FaceText(1) the reading.
    QString faceText[2];
    // The find combo: its text and its history.
    QString findText;
    QStringList findHistory;

    // Start-up: settings, then the face file.
    void load();
    // Closing: the settings and file name are saved.
    void unload();

    void LVFaceRead(const QString& path);
    // The face file written whole, or one row appended to it; a failure is
    // told once with its cause (TellSaveFailure), until the file is written again.
    bool LVFaceWrite(const QString& path) const;
    bool LVFaceAppend(int row, const QString& path) const;
    int FindFace(const QString& text);
    static bool FaceMatchChk(const QString& reading, const QString& text);
    void FindTextChk(bool restart);

    // The window's events.
    void openClick();
    void findClick() { FindFace(findText); }
    void copyClick();
    void setViewMode(int mode);
    void listClick();
    void listDoubleClick();
    void columnClick(int column);
    void registClick();
    void delClick();
    // A font size chosen or entered; false for a text that is no size.
    bool fontSizeSet(const QString& text);
    // A line of the main program: true when the picker is to close.
    bool lineArrived(const QString& line);

    // The selected row, 0 when none.
    int selectedRow() const;

signals:
    // Boxes, history, view or font changed: the window shows them again.
    void changed();

private:
    static bool saveTold(const QString& path, int error);
    void selectOnly(int row);
    int findPair(const QString& face, const QString& reading) const;

    QString programFolder_;
    Ports ports_;
    Table list_;
};

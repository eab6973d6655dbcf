// Attachments of an opened mail: one listed part (a row of the part table)
// decoded back out of its mail file into the work folder or a chosen file,
// opened with the desktop's program for its type, and the "cid:" references
// of the mail's HTML file pointed at the extracted parts. An attachment is
// never run: a program or script is offered for saving instead.
#pragma once

#include <QString>

#include <functional>

class Table;

namespace MailEasyOutModule {

// What the windows supply; without them nothing is asked or opened.
struct AttachmentUi {
    // The save dialog: the chosen file, "" when cancelled.
    std::function<QString(const QString& initialFolder, const QString& fileName)> saveDialog;
    // Opens a file with the program the desktop associates with its type.
    std::function<void(const QString& path)> openFile;
    std::function<void(const QString& text)> notice;
    std::function<void(bool busy)> busyCursor;
};
void InstallAttachmentUi(AttachmentUi ui);

// The folder of the last file chosen in the save dialog; "" at start.
extern QString LastSaveFolder;

// Row 0 is the selected row. Mode 1: into the work folder and open; 2: into
// the work folder only; else into a file chosen in the save dialog.
void TmpFileExec(Table& parts, int mode, int row);

// -1 when the mail file is there (the path may be rewritten to its box, or to
// the work folder for a packed mail, which is then unpacked); 0 otherwise.
int MailFileLocate(QString& mailPath);

// Decodes bytes bodyStart..bodyEnd of the mail into the target; -1 when done,
// 0 when no target was given. A part of a single-part mail (headerStart 0 or
// below) is the mail file itself, unless it is a uuencoded block in it. In
// the work folder the part goes to workPath, by default the PartWorkPath of
// its name.
int TmpFileSave(int mode, const QString& partFileName, const QString& mailPath, qint64 headerStart,
                qint64 bodyStart, qint64 bodyEnd, int transferCode, const QString& workPath = {});

// Opens a file with its program (through the installed windows).
void FileAssocExec(const QString& path);

// Where TmpFileSave puts a part of this mail in the work folder: its plain
// file name. A name that had to be made plain (a path, control characters, too
// long) is marked with the part's place in the mail (partStart, when known),
// so it cannot take the file of another part of the mail.
QString PartWorkPath(const QString& mailPath, const QString& partFileName, qint64 partStart = -1);
// The same for a row of a part table, where a name that an earlier part of
// the same mail already has is marked too (two pictures both "image.jpg"), so
// each part of a mail has a file of its own. Extracting and the cid: rewrite
// both go by this.
QString PartWorkPath(const Table& parts, int row);

// Replaces "cid:" references of the HTML file by the paths of the extracted
// parts and extracts them; text receives the new text when not empty.
// -1, or 0 when the HTML file is missing. A page longer than the HTML views
// show (kMostShownPageBytes), or one the paths would make longer, is left as
// it is and its length, or the length it would reach, goes to *tooLong (else
// 0): the views show its mail as text.
int HtmlCidLinkChg(const QString& htmlFile, Table& parts, QString& text, qint64* tooLong = nullptr);

// A program or script by its name, its first bytes ("#!") or its type.
bool ExecutableFileChk(const QString& path);

}  // namespace MailEasyOutModule

// Opening a mail: its display files in the work folder ("WORK/"), named after
// the mail file: ".txt" the decoded text of its shown text parts (Shift-JIS,
// CR LF), ".html" its first HTML part, ".inf" its part table (only when it
// has listed parts). A mail whose ".txt" is there and not empty is not parsed
// again.
#pragma once

#include "maillib/mime/mail_view_boxes.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>

class Table;
struct CompanionRecord;

namespace MailEasyOutModule {

class ScratchFile;

// The longest mail file (or packed mail) the companions open: the station
// receives mails of 50 MB, and providers rarely pass that.
constexpr qint64 kMostCompanionMailBytes = qint64(64) << 20;

struct MailViewRecord {
    QString SrcFile;     // the stored mail, or a ".lzh" archive of the packed box
    QString LinePrefix;  // put before every line of the body view
    MailViewBoxes* Views = nullptr;
    std::int32_t SrcViewMode = 0;  // 0 none, 2 the whole mail, else the header
    std::int16_t ShowIcons = 0;
    Table* TmpList = nullptr;  // kind 13: receives the part rows
    std::int16_t NoUI = 0;     // -1: build the display files only
    // A mail file, packed mail or archive longer than this is not opened
    // (0: no bound); its length goes into TooLargeBytes.
    qint64 MostBytes = 0;
    // Asked between the steps of a parse: true stops it, the open fails and
    // the display files it began are taken away.
    std::function<bool()> Cancelled;
    // The most characters the body view and the source pane are each given
    // (0: all): a longer text shows its head, cut at a line end, and a line
    // that says so. The display files keep the whole text.
    qsizetype MostShownChars = 0;
    // Set by the open: the body view was given only the head of the text.
    bool BodyCut = false;
    // Set by the open.
    qint64 TooLargeBytes = 0;
    QString MailFile;
    QString TxtFile;
    QString HtmlFile;
    QString InfFile;
    std::int16_t HtmlExists = 0;
    std::int16_t HtmlLinked = 0;  // owned by the callers (the cid: rewrite)
    QString Digest;
};

// -1 when the display files are ready; 0 when the source is missing, longer
// than MostBytes, the archive cannot be unpacked or the parse fails or is
// cancelled.
int MailFileOpen(MailViewRecord& view, CompanionRecord& record);
// What the family is told of a mail the open refused as too long.
QString MailTooLargeNotice(const MailViewRecord& view);
// The reuse path: shows the display files that are there.
int DisplayFilesLoad(MailViewRecord& view, CompanionRecord& record);
// Parses the mail and writes the display files; -1 on success. The open
// hands over what it has done already: mailRead the mail file's bytes when it
// has read them (taken), madeTxt the text file when it has made it, empty.
[[nodiscard]] int DisplayFilesWrite(MailViewRecord& view, CompanionRecord& record, QByteArray* mailRead = nullptr,
                                    ScratchFile* madeTxt = nullptr);
// Deletes the three display files, hides the part list and empties it.
void DisplayFilesDelete(MailViewRecord& view);

// The text with prefix after every CR LF, as the body view shows it.
QString PrefixedLines(const QString& text, const QString& prefix);

// Installs the rule that gives a listed part the icon of its file name
// (windows install it; without one, rows keep no icon).
using PartIconSetter = void (*)(Table& table, int row, const QString& fileName);
void InstallPartIconSetter(PartIconSetter setter);
// Gives each listed part its icon by the installed rule (on the windows'
// thread: an open on another thread lists its parts without icons).
void PartIconsSet(Table& parts);

}  // namespace MailEasyOutModule

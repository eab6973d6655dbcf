// The scanning state of one mail while its parts are read one by one, and the
// kinds of part the scanner tells apart. Offsets are 0-based byte offsets
// into the mail file.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace MailEasyOutModule {

// What a part is and how it is treated (not stored in the part table).
enum MimeContentCode : std::int32_t {
    McMultipart = 0,    // no own content; its boundary is pushed
    McUuencoded = 1,    // an x-uuencode part, listed
    McText = 10,        // decoded and shown
    McRichText = 20,    // decoded, shown as rich text over the text file
    McHtml = 30,        // decoded; the first one becomes the HTML file
    McMessage = 40,     // decoded, neither shown nor listed
    McRfc822 = 42,      // an attached mail, listed
    McApplication = 50, // listed
    McImage = 60,       // listed
};

inline constexpr int kMaxMimeLevel = 10;

struct MimePartRecord {
    QString MailFile;
    std::int32_t ContentCode = McMultipart;
    std::array<std::int32_t, kMaxMimeLevel + 1> TransferCode{};
    std::int16_t MultipartMode = 0;  // -1 while read part by part between boundaries
    std::array<QString, kMaxMimeLevel + 1> Boundary;
    QString PartHeader;  // lines end in CR LF whatever the mail's line end
    QString ContentType;
    // The charset the current part names ("" when none), in lower case.
    QString Charset;
    QString FileName;
    QString DispName;
    QString ContentId;
    // The decoded body of a part to show, as Shift-JIS bytes: it goes to the
    // text file as it is, and becomes text only where a view needs it.
    QByteArray DecodedText;
    // Its charset could not be read: DecodedText holds its bytes as well as
    // they can be shown.
    bool CharsetUnread = false;
    std::int32_t HeaderStart = 0;
    std::int32_t ScanPos = -1;
    std::int32_t DataStart = 0;
    std::int32_t DataEnd = 0;
    std::int32_t Size = 0;
    std::int16_t Level = 0;
    std::int16_t HtmlLevel = -1;
    std::int16_t ShowIcons = 0;
    QString LineEnd;
    // The parts read so far: gives an unnamed part a file name of its own.
    std::int32_t PartNumber = 0;
    // Set once a boundary line has been met; until then a boundary that is
    // never found means the whole mail is shown as text.
    bool BoundarySeen = false;
    // Asked between the pieces of a long part's decoding: true gives it up,
    // and DecodedText is then incomplete.
    std::function<bool()> Cancelled;
};

}  // namespace MailEasyOutModule

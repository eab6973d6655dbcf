// What the compose window's rules ask of the rest of the composer: the
// message boxes, the focus of a field, the clock, and the writer that puts a
// finished mail into its box and tells the main program. The window fills
// them; tests record them. An empty question answers its default button.
#pragma once

#include "composer/rules/postpet_hand_over.h"
#include "composer/window/source_markup.h"
#include "foundation/channel/companion_record.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Table;

namespace ComposeWindow {

// The fields that can take the focus.
enum class Field { Editor, To, Cc, Subject, Sender };

// The body of an HTML mail as the writer gets it: the editor's document and
// the picture files chosen in this window (the only files besides the
// forwarded mail's own parts that may go out with it).
struct HtmlMail {
    QString document;
    QStringList insertedPictures;
};


// The table dialog's answer.
struct TableRequest {
    int rows = 2;
    int columns = 3;
    int border = 1;
    int cellSpacing = 1;
    QString caption;
};

// The fields that hold the focus, as the clipboard commands know them.
namespace FocusKinds {
constexpr int kReplyPane = 0;
constexpr int kSubject = 1;
constexpr int kSource = 2;
constexpr int kTo = 10;
constexpr int kCc = 11;
constexpr int kSender = 12;  // the sender box on show
constexpr int kEditor = 20;
}  // namespace FocusKinds

// A text box as the clipboard commands see it.
class TextFieldPort {
public:
    virtual ~TextFieldPort() = default;
    virtual QString text() const = 0;
    virtual QString selectedText() const = 0;
    virtual void replaceSelection(const QString& text) = 0;
    virtual void setText(const QString& text) = 0;
    virtual void focus() = 0;
};

struct ComposeLinks {
    // False where the browser engine cannot run (the program runs as root):
    // mail is written as plain text only.
    bool htmlAvailable = true;
    // MsgYesNo, centred, no time-out: 6 yes, 7 no (defaultButton 1 yes, 2 no).
    std::function<int(const QString& text, int defaultButton)> msgYesNo;
    // MsgOk, modal, no time-out.
    std::function<void(const QString& text)> msgOk;
    std::function<void(Field field)> focus;
    std::function<QDateTime()> now;
    // Writes the mail ("SendMail", box 2 or 6, the body as JIS text, the
    // attachment list, the HTML body for an HTML mail) into its box,
    // leaving the path in BodyText; false (and the reason in *error) when
    // nothing was written.
    std::function<bool(CompanionRecord& record, const Table& attachments, const HtmlMail& html, QString* error)>
        writeMail;
    // "SendMail", box, path to the main program; the failure with its cause
    // when the mail could not be handed over, else "".
    std::function<QString(const CompanionRecord& record)> notifyMailWritten;

    // The composer-wide values the shell keeps: the main program ordered the
    // end; the mode a new window starts with (1 HTML) and the last window
    // leaves; whether this is the only compose window left.
    std::function<bool()> quitOrdered;
    // The composer is ending: its dialogs close for good.
    std::function<bool()> shellClosing;
    std::function<int()> htmlComposeMode;
    std::function<void(int mode)> setHtmlComposeMode;
    std::function<bool()> lastWindow;
    // The compose windows open before this one (a new one cascades by it).
    std::function<int()> otherWindows;

    // The HTML dialogs; an empty answer is a cancel. The picture and link
    // dialogs start from the document's base folder.
    std::function<std::optional<QString>(const QString& basePath)> imageDialog;
    std::function<std::optional<QString>(const QString& basePath)> urlDialog;
    std::function<std::optional<TableRequest>()> tableDialog;
    std::function<std::optional<int>(int color)> colorDialog;
    std::function<std::optional<FontChoice>(const FontChoice& initial)> fontDialog;
    // The open (save false) or save dialog for an HTML file, in folder.
    std::function<QString(bool save, const QString& folder)> htmlFileDialog;
    // The composer's template folders: 0 the one to load from, 1 to save in.
    std::function<QString(int which)> templateFolder;
    std::function<void(int which, const QString& folder)> setTemplateFolder;
    // The find window on the source box (mode 0 find, 1 replace).
    std::function<void(int mode)> findForm;

    // The attachment dialog opened in folder, several files at once: the
    // chosen files, none when cancelled.
    std::function<QStringList(const QString& folder)> attachDialog;
    // Opens a text file in the desktop's text editor.
    std::function<void(const QString& path)> editTextFile;
    // "顔文字": asks the main program for the emoticon picker.
    std::function<void()> faceRequest;
    // The recipient picker: target 0 To, 1 Cc; scope 1 only ordinary users;
    // the two texts, which take the picker's result; mode 0 the picker is
    // shown, 1 it completes them unseen. True as the picker answers (a
    // change; in mode 1 a completed field that is not empty).
    std::function<bool(int target, int scope, QString& to, QString& cc, int mode)> sendListReq;
    // The text box of a focus kind (null for the editor and unknown kinds).
    std::function<TextFieldPort*(int focusKind)> textField;
    // The clipboard as plain text.
    std::function<QString()> clipboardText;
    std::function<void(const QString& text)> setClipboardText;
    // "返信文字設定": the kind digit followed by the separator, "" when cancelled.
    std::function<QString(int kind, const QString& separator)> repSetDialog;
    // A running PostPet mail client is offered the mail when it is sent: its
    // window, the clipboard and the keyboard (the question is the window's).
    PostPetHandOver::Links postPet;
};

}  // namespace ComposeWindow

/*
 * Loads, changes and saves the HTML body through the editor port, asking the user through the
 * dialog links. The commands arrive at exec(), which sends some to a dialog and the others
 * straight to the editor by their control number. The base folder is shared state: it is set with
 * a new or loaded document, resolves relative picture paths and is passed along whenever the
 * document is set again. A dialog link that is not set counts as a cancelled dialog.
 */
#include "composer/window/html/html_document.h"

#include "composer/html/dhtml_module.h"
#include "composer/window/compose_texts.h"
#include "foundation/files/base_paths.h"
#include "foundation/files/write_cause.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace ComposeWindow {

namespace {

// An attribute of the document's body tag, "" when it has none.
QString BodyAttribute(const QString& html, const QString& name) {
    // Without a body tag the captured text is empty, the attribute search fails on it and the
    // result is "".
    const QRegularExpression body(QStringLiteral("<body\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QString tag = body.match(html).captured(0);
    // Group 1 is the value with its quotes; 2, 3 and 4 are the value in double quotes, in single
    // quotes or bare. For bgcolor="#FFFFFF" group 2 holds #FFFFFF, for bgcolor=red group 4 holds
    // red.
    const QRegularExpression attribute(QStringLiteral("\\b") + name + QStringLiteral("\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]*))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = attribute.match(tag);
    if (!m.hasMatch()) return {};
    // A group that took no part in the match starts at -1, which tells it from one that matched an
    // empty value.
    for (int i = 2; i <= 4; ++i)
        if (m.capturedStart(i) >= 0) return m.captured(i);
    return {};
}

// Reads the settings anew on every call, so a default font saved a moment ago is already in the
// block.
QString DefaultStyleBlock() { return DHTMLModule::StyleBlockMake(DHTMLModule::DefaultFont::Load()); }

}  // namespace

void HtmlDocument::startEmpty() {
    basePath_ = WorkFolder();
    editor_.setDocument(DHTMLModule::HtmlDocMake(QString(), WorkFolder(), DefaultStyleBlock(), false), basePath_);
}

void HtmlDocument::clear() {
    startEmpty();
    // The pictures belonged to the mail just cleared and must not be carried into the next one.
    insertedPictures_.clear();
}

void HtmlDocument::notePicture(const QString& source) {
    // A picture chosen here goes out with the mail; the page may show it.
    QString path = source;
    if (path.startsWith(QLatin1String("file://"))) path = QUrl(path).toLocalFile();
    // What still holds "://" after the file case is a remote address, which is neither noted nor
    // allowed here.
    if (path.isEmpty() || path.contains(QLatin1String("://"))) return;
    // Joined without a separator, so the base folder has to end in a slash: "/home/u/" and
    // "img/../a.png" become "/home/u/a.png" after cleaning.
    if (!path.startsWith(u'/')) path = basePath_ + path;
    path = QDir::cleanPath(path);
    // Cleaning the path first lets two spellings of one file count as one picture.
    if (!insertedPictures_.contains(path)) insertedPictures_ << path;
    editor_.allowPicture(path);
}

bool HtmlDocument::insertImage(bool html) {
    const std::optional<QString> source = links_.imageDialog ? links_.imageDialog(basePath_) : std::nullopt;
    if (!source || !html) return false;
    // Must come before the insert, so that the page may already show the picture when it arrives.
    // The editor receives the source as chosen, not the cleaned path.
    notePicture(*source);
    editor_.controlExec(5017, *source);
    return true;
}

bool HtmlDocument::insertHyperlink(bool html) {
    const std::optional<QString> address = links_.urlDialog ? links_.urlDialog(basePath_) : std::nullopt;
    if (!address || !html) return false;
    editor_.controlExec(5016, *address);
    return true;
}

// The caret's size is an HTML size, while the dialog works in points; it is converted on the way
// in and back on the way out.
bool HtmlDocument::chooseFont() {
    // The editor's font dialog: the font at the caret to start from.
    FontChoice font;
    font.name = editor_.controlValue(5013);
    font.points = DHTMLModule::FontSizePoints(editor_.controlValue(5014).toInt());
    font.color = HtmlToColor(editor_.controlValue(5015));
    // A mixed selection counts as not bold, so choosing bold for it sends the command.
    font.bold = editor_.controlStatus(5000) == CommandStatus::On;
    font.italic = editor_.controlStatus(5023) == CommandStatus::On;
    font.underline = editor_.controlStatus(5048) == CommandStatus::On;
    const std::optional<FontChoice> chosen = links_.fontDialog ? links_.fontDialog(font) : std::nullopt;
    if (chosen) {
        editor_.controlExec(5044, chosen->name);
        editor_.controlExec(5045, QString::number(FontSizeToHtml(chosen->points)));
        editor_.controlExec(5046, ColorToHtml(chosen->color));
        // Bold, italic and underline are toggles. Sending one for an unchanged style would reverse
        // it: text already bold, confirmed as bold, would turn normal.
        if (chosen->bold != font.bold) editor_.controlExec(5000);
        if (chosen->italic != font.italic) editor_.controlExec(5023);
        if (chosen->underline != font.underline) editor_.controlExec(5048);
    }
    return true;
}

bool HtmlDocument::exec(int command, bool html) {
    const CommandRow* row = CommandRowOf(command);
    if (!row) return false;
    // These commands need a dialog or a file first and leave here. Where html stands in front,
    // plain mail does not even open the dialog.
    switch (command) {
    case kCmdInsertImage: return insertImage(html);
    case kCmdInsertHyperlink: return insertHyperlink(html);
    case kCmdFontColor: chooseColor(1); return false;
    case kCmdTemplateLoad: return html && loadTemplate();
    case kCmdTemplateSave: return html && saveTemplate();
    case kCmdFont: return html && chooseFont();
    default: break;
    }
    // In plain mail kCmdBold stops here, while kCmdCopy goes on to the editor as 5002.
    if (row->htmlOnly && !html) return false;
    editor_.controlExec(row->number);
    // An undo can make a redo possible and the reverse, so both buttons are read again.
    if (command == kCmdUndo || command == kCmdRedo) tools_.followUndo();
    return true;
}

void HtmlDocument::createTable() {
    const std::optional<TableRequest> table = links_.tableDialog ? links_.tableDialog() : std::nullopt;
    // A cancelled dialog leaves the document untouched.
    if (table)
        DHTMLModule::TableInsert(editor_, table->rows, table->columns, table->border, table->cellSpacing,
                                 table->caption);
}

bool HtmlDocument::loadTemplate() {
    const QString path = links_.htmlFileDialog
                             ? links_.htmlFileDialog(false, links_.templateFolder ? links_.templateFolder(0) : QString())
                             : QString();
    if (path.isEmpty()) return false;
    // Folder 0 is for loading and 1 for saving, so the two dialogs remember their places
    // separately. The folder is kept even if the file then proves unreadable.
    if (links_.setTemplateFolder) links_.setTemplateFolder(0, BaseModule::PathFolderGet(path));
    editor_.setUseDivOnCarriageReturn(true);
    const DHTMLModule::Prepared prepared = DHTMLModule::HtmlDocPrepare(path, DHTMLModule::kBodyStartsEmpty);
    // A file that cannot be read leaves the editor as it was.
    if (!prepared.readable) return true;
    // From here on, relative pictures are looked for beside the template.
    basePath_ = prepared.baseFolder;
    editor_.setDocument(prepared.document, basePath_);
    return true;
}

bool HtmlDocument::saveTemplate() {
    const QString path = links_.htmlFileDialog
                             ? links_.htmlFileDialog(true, links_.templateFolder ? links_.templateFolder(1) : QString())
                             : QString();
    if (path.isEmpty()) return false;
    if (links_.setTemplateFolder) links_.setTemplateFolder(1, BaseModule::PathFolderGet(path));
    QString html = editor_.documentHtml();
    // Goes through bare line feeds first. Replacing "\n" directly would turn an existing "\r\n"
    // into "\r\r\n".
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // The family chose the file: a template that did not reach it is told
    // with its cause, or it would be believed saved.
    const WriteResult written = AtomicFile::write(path, Cp932::encode(html));
    if (!written && links_.msgOk) links_.msgOk(WriteCause::Told(T(Texts::kTemplateNotSaved) + path, written.error()));
    // False covers a failed write as well as the cancelled dialog above; the message is what sets
    // them apart.
    return bool(written);
}

void HtmlDocument::repairParagraphs() {
    const QString html = editor_.documentHtml();
    QString repaired = DHTMLModule::TextReplaceAll(html, QStringLiteral("<P>"), QStringLiteral("<DIV>"));
    // "<DIV>" is two characters longer than "<P>", so growth proves that something was replaced:
    // two paragraphs add four characters. Without growth the document is not set again.
    if (repaired.size() <= html.size()) return;
    editor_.setUseDivOnCarriageReturn(true);
    repaired = DHTMLModule::TextReplaceAll(repaired, QStringLiteral("</P>"), QStringLiteral("</DIV>"));
    editor_.setDocument(repaired, basePath_);
}

// Index 0 is the page background, 1 the text colour and 2 the colour behind the text. Reading and
// writing use different numbers: 5015 and 5046 for the text, 5010 and 5042 behind it. Any other
// index returns before a dialog opens.
void HtmlDocument::chooseColor(int index) {
    QString current;
    switch (index) {
    case 0: current = BodyAttribute(editor_.documentHtml(), QStringLiteral("bgcolor")); break;
    case 1: current = editor_.controlValue(5015); break;
    case 2: current = editor_.controlValue(5010); break;
    default: return;
    }
    const std::optional<int> color = links_.colorDialog ? links_.colorDialog(HtmlToColor(current)) : std::nullopt;
    if (!color) return;
    const QString text = ColorToHtml(*color);
    // The page background is an attribute of the body tag, not a command on the selection.
    if (index == 0)
        editor_.setBodyAttribute(QStringLiteral("bgColor"), text);
    else
        editor_.controlExec(index == 1 ? 5046 : 5042, text);
}

void HtmlDocument::chooseBackgroundImage() {
    const std::optional<QString> source = links_.imageDialog ? links_.imageDialog(basePath_) : std::nullopt;
    if (!source) return;
    // Noted first for the same reason as an inserted picture: the page needs leave to show it.
    notePicture(*source);
    editor_.setBodyAttribute(QStringLiteral("background"), *source);
}

void HtmlDocument::chooseDefaultFont() {
    FontChoice font;
    const DHTMLModule::DefaultFont saved = DHTMLModule::DefaultFont::Load();
    font.name = saved.Name;
    font.points = DHTMLModule::FontSizePoints(saved.Size);
    font.color = HtmlToColor(saved.Color);
    const std::optional<FontChoice> chosen = links_.fontDialog ? links_.fontDialog(font) : std::nullopt;
    // Cancelling leaves the saved settings and the open document as they are.
    if (!chosen) return;
    // The font the new documents of every window start with.
    const QString app = T(Texts::kApplication);
    const QString section = T(Texts::kStartSection);
    SettingsStore::SaveSetting(app, section, T(Texts::kKeyFontName), chosen->name);
    // Stored as an HTML size, the unit in which the saved font is read above.
    SettingsStore::SaveSetting(app, section, T(Texts::kKeyFontSize), QString::number(FontSizeToHtml(chosen->points)));
    SettingsStore::SaveSetting(app, section, T(Texts::kKeySelColor), ColorToHtml(chosen->color));
    // Has to follow the three saves, because DefaultStyleBlock() takes the font from the settings;
    // earlier, it would put the old font into the open document.
    editor_.setDocument(DHTMLModule::StyleBlockSet(editor_.documentHtml(), DefaultStyleBlock()), basePath_);
}

}  // namespace ComposeWindow

// The compose window's HTML editing: the command dispatchers of the HTML and
// source views, the caret-following tool states, the source view switch and
// the commands on the document as a whole.
#include "composer/window/mail_send_frm.h"

#include "composer/html/dhtml_module.h"
#include "composer/html/path_module.h"
#include "composer/window/compose_texts.h"
#include "foundation/files/base_paths.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace ComposeWindow {

namespace {

QString Tr(const char16_t* text) { return QString::fromUtf16(text); }

// An attribute of the document's body tag, "" when it has none.
QString BodyAttribute(const QString& html, const QString& name) {
    const QRegularExpression body(QStringLiteral("<body\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QString tag = body.match(html).captured(0);
    const QRegularExpression attribute(QStringLiteral("\\b") + name + QStringLiteral("\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]*))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = attribute.match(tag);
    if (!m.hasMatch()) return {};
    // A group that took no part in the match has start -1, while an empty quoted value has a real
    // start. For bgcolor='#ffffff' group 2 gives -1 and group 3 holds #ffffff; for bgcolor=""
    // group 2 gives the empty text.
    for (int i = 2; i <= 4; ++i)
        if (m.capturedStart(i) >= 0) return m.captured(i);
    return {};
}

}  // namespace

// The source view counts only in HTML mode: a plain mail gives Plain whatever SourceView holds.
EditMode MailSendFrm::CurrentEditMode() const {
    if (HtmlSend != 1) return EditMode::Plain;
    return SourceView ? EditMode::Source : EditMode::Html;
}

void MailSendFrm::notePicture(const QString& source) {
    // A picture chosen here goes out with the mail; the page may show it.
    QString path = source;
    // A file URL must become a path before the next test, which drops whatever still holds "://",
    // such as a web picture.
    if (path.startsWith(QLatin1String("file://"))) path = QUrl(path).toLocalFile();
    if (path.isEmpty() || path.contains(QLatin1String("://"))) return;
    // The folder and the name are joined without a separator, so BasePath has to end with a slash.
    // With BasePath /work/ the source a/../b.png becomes /work/b.png once cleaned, and cleaning
    // lets two spellings of one path count as the same entry.
    if (!path.startsWith(u'/')) path = BasePath + path;
    path = QDir::cleanPath(path);
    if (!InsertedPictures.contains(path)) InsertedPictures << path;
    editor_.allowPicture(path);
}

// Commands with a dialog or a routine of their own are handled in the switch; the others fall
// through to the command table, whose row gives the editor's number. A command without a row is
// refused before anything else happens.
bool MailSendFrm::DHComExec(int command) {
    const CommandRow* row = CommandRowOf(command);
    if (!row) return false;
    const bool html = HtmlSend == 1;
    switch (command) {
    case kCmdInsertImage: {
        const std::optional<QString> source = links_.imageDialog ? links_.imageDialog(BasePath) : std::nullopt;
        if (!source || !html) return false;
        // The picture is noted before the insert, so the editor already has leave to show it when
        // the page refers to it.
        notePicture(*source);
        editor_.controlExec(5017, *source);
        return true;
    }
    case kCmdInsertHyperlink: {
        const std::optional<QString> address = links_.urlDialog ? links_.urlDialog(BasePath) : std::nullopt;
        if (!address || !html) return false;
        editor_.controlExec(5016, *address);
        return true;
    }
    // The table and colour routines run in either mode, and false comes back whether or not they
    // changed something.
    case kCmdCreateTable: TableCreate(); return false;
    case kCmdFontColor: ColorMenu(1); return false;
    case kCmdTemplateLoad: return html && TemplateLoad();
    case kCmdTemplateSave: return html && TemplateSave();
    case kCmdFont: {
        if (!html) return false;
        // The editor's font dialog: the font at the caret to start from.
        FontChoice font;
        // Reading and setting use different numbers: name, size and colour are read with 5013,
        // 5014 and 5015 and set with 5044, 5045 and 5046. The editor counts in HTML sizes and the
        // dialog in points, hence the conversion each way.
        font.name = editor_.controlValue(5013);
        font.points = DHTMLModule::FontSizePoints(editor_.controlValue(5014).toInt());
        font.color = HtmlToColor(editor_.controlValue(5015));
        font.bold = editor_.controlStatus(5000) == CommandStatus::On;
        font.italic = editor_.controlStatus(5023) == CommandStatus::On;
        font.underline = editor_.controlStatus(5048) == CommandStatus::On;
        const std::optional<FontChoice> chosen = links_.fontDialog ? links_.fontDialog(font) : std::nullopt;
        if (chosen) {
            editor_.controlExec(5044, chosen->name);
            editor_.controlExec(5045, QString::number(FontSizeToHtml(chosen->points)));
            editor_.controlExec(5046, ColorToHtml(chosen->color));
            // These three commands carry no value and switch the state over, so each is sent only
            // when the choice differs from the caret. If the caret is bold and bold stays chosen,
            // sending 5000 would turn it off.
            if (chosen->bold != font.bold) editor_.controlExec(5000);
            if (chosen->italic != font.italic) editor_.controlExec(5023);
            if (chosen->underline != font.underline) editor_.controlExec(5048);
        }
        return true;
    }
    default: break;
    }
    if (row->htmlOnly && !html) return false;
    editor_.controlExec(row->number);
    // An undo can make a redo possible and the other way round, so both buttons are refreshed here
    // without waiting for the next caret move.
    if (command == kCmdUndo || command == kCmdRedo) {
        applyTool(5049, QStringLiteral("UNDO"));
        applyTool(5033, QStringLiteral("REDO"));
    }
    return true;
}

void MailSendFrm::TableCreate() {
    const std::optional<TableRequest> table = links_.tableDialog ? links_.tableDialog() : std::nullopt;
    if (table)
        DHTMLModule::TableInsert(editor_, table->rows, table->columns, table->border, table->cellSpacing,
                                 table->caption);
}

// Sets one tool button from the editor's status for that command number. Undo, redo and the link
// also exist in the context menu, so their result is copied there; the other keys change just the
// button.
void MailSendFrm::applyTool(int number, const QString& key) {
    ToolState& button = Tools[key];
    const bool on = DHButtonStateSet(editor_.controlStatus(number), button);
    if (key == QLatin1String("UNDO")) ContextEnabled[kCmdUndo] = on;
    if (key == QLatin1String("REDO")) ContextEnabled[kCmdRedo] = on;
    if (key == QLatin1String("URL")) ContextEnabled[kCmdInsertHyperlink] = on;
}

// Plain mode follows undo, redo and the alignment, switches the link entry of the context menu off
// and leaves before the font states. In HTML mode the two font boxes are also set to the font at
// the caret.
void MailSendFrm::HtmlToolStateSet() {
    if (HtmlSend == 1) applyTool(5016, QStringLiteral("URL"));
    else ContextEnabled[kCmdInsertHyperlink] = false;
    applyTool(5049, QStringLiteral("UNDO"));
    applyTool(5033, QStringLiteral("REDO"));
    applyTool(5025, QStringLiteral("LEFT"));
    applyTool(5024, QStringLiteral("CENTER"));
    applyTool(5026, QStringLiteral("RIGHT"));
    if (HtmlSend != 1) return;
    applyTool(5000, QStringLiteral("BOLD"));
    applyTool(5023, QStringLiteral("ITALIC"));
    applyTool(5048, QStringLiteral("UNDERLINE"));
    const QString name = editor_.controlValue(5013);
    qsizetype found = -1;
    for (qsizetype i = 0; i < FontItems.size() && found < 0; ++i)
        if (FontItems[i].compare(name, Qt::CaseInsensitive) == 0) found = i;
    // Moving the box from here counts one click to be ignored, which FontComboClick uses up;
    // otherwise following the caret would send the font back to the editor. The count rises only
    // on a real change, since a leftover one would swallow the user's next choice. An unknown name
    // leaves the box alone.
    if (found >= 0 && found != FontIndex) {
        ++FontBoxSkip;
        FontIndex = int(found);
    }
    const int size = editor_.controlValue(5014).toInt();
    // HTML sizes run from 1 to 7 and the box index from 0, so size 3 is index 2. A value that is
    // no number reads as 0 and leaves the box as it is.
    if (size >= 1 && size <= 7 && size != SizeIndex + 1) {
        ++SizeBoxSkip;
        SizeIndex = size - 1;
    }
}

void MailSendFrm::FontComboClick() {
    if (FontBoxSkip > 0) {
        --FontBoxSkip;
        return;
    }
    if (FontIndex >= 0 && FontIndex < FontItems.size()) editor_.controlExec(5044, FontItems[FontIndex]);
}

// Works like the font box: a pending skip is used up first, then the entry's text is turned into
// an HTML size for the editor.
void MailSendFrm::SizeComboClick() {
    if (SizeBoxSkip > 0) {
        --SizeBoxSkip;
        return;
    }
    if (SizeIndex < 0 || SizeIndex >= int(std::size(kSizeBoxEntries))) return;
    editor_.controlExec(5045, SizeBoxHtmlSize(QString::fromUtf16(kSizeBoxEntries[SizeIndex])));
}

void MailSendFrm::SourceSwitch() {
    // Going to the source takes a fresh copy of the editor's document and puts the selection at
    // the start. The picture and the tip name the view the next switch leads to.
    if (!SourceView) {
        SourcePicture = QStringLiteral("HTML");
        SourceTip = Tr(Texts::kSourceTipToHtml);
        SourceSelStart = 0;
        SourceSelLength = 0;
        SourceText = editor_.documentHtml();
        SourceView = true;
        return;
    }
    SourcePicture = QStringLiteral("TEXT");
    SourceTip = Tr(Texts::kSourceTipToSource);
    // Positions count from 1 here. A BASE tag in the edited source changes BasePath, and this has
    // to come before setDocument, which is given that folder; without a tag the old folder stays.
    const int basePos = DHTMLModule::TagPosGet(SourceText, QStringLiteral("<BASE"), 1);
    if (basePos > 0)
        BasePath = DHTMLModule::FolderPathFix(
            BasePath, PathModule::UniversalNameGet(PathModule::BaseFolderGet(SourceText, basePos)));
    editor_.setUseDivOnCarriageReturn(true);
    editor_.setDocument(DHTMLModule::TextReplaceAll(SourceText, QStringLiteral("<P>&nbsp;</P>"),
                                                    QStringLiteral("<DIV>&nbsp;</DIV>")),
                        BasePath);
    SourceView = false;
}

// The selection start moves past the opening markup while the length stays, so the same text
// remains selected and a further wrap goes inside the first. With 3 characters of opening markup a
// selection at 10 moves to 13.
void MailSendFrm::wrapSource(const Markup& markup) {
    SourceText = SourceWrap(SourceText, SourceSelStart, SourceSelLength, markup);
    SourceSelStart += int(markup.start.size());
}

bool MailSendFrm::SourceComExec(int command) {
    switch (command) {
    case kCmdFind:
        if (links_.findForm) links_.findForm(0);
        return true;
    case kCmdFont: {
        const std::optional<FontChoice> font = links_.fontDialog ? links_.fontDialog(FontChoice{}) : std::nullopt;
        if (!font) return false;
        wrapSource(FontTagMake(*font));
        return true;
    }
    case kCmdFontColor: {
        const std::optional<int> color = links_.colorDialog ? links_.colorDialog(0) : std::nullopt;
        if (!color) return false;
        // The result is used without a test, so SourceMarkupOf must go on giving markup for the
        // colour command.
        wrapSource(*SourceMarkupOf(command, ColorToHtml(*color)));
        return true;
    }
    default: break;
    }
    const std::optional<Markup> markup = SourceMarkupOf(command);
    if (!markup) return false;
    wrapSource(*markup);
    return true;
}

// Folder slot 0 belongs to loading and slot 1 to saving, so each dialog starts from its own
// folder. The chosen folder is kept even if the file then proves unreadable; false means that no
// file was chosen.
bool MailSendFrm::TemplateLoad() {
    const QString path = links_.htmlFileDialog ? links_.htmlFileDialog(false, links_.templateFolder ? links_.templateFolder(0) : QString())
                                               : QString();
    if (path.isEmpty()) return false;
    if (links_.setTemplateFolder) links_.setTemplateFolder(0, BaseModule::PathFolderGet(path));
    editor_.setUseDivOnCarriageReturn(true);
    const DHTMLModule::Prepared prepared = DHTMLModule::HtmlDocPrepare(path, DHTMLModule::kBodyStartsEmpty);
    // A file that cannot be read leaves the editor as it was.
    if (!prepared.readable) return true;
    BasePath = prepared.baseFolder;
    editor_.setDocument(prepared.document, BasePath);
    return true;
}

bool MailSendFrm::TemplateSave() {
    const QString path = links_.htmlFileDialog ? links_.htmlFileDialog(true, links_.templateFolder ? links_.templateFolder(1) : QString())
                                               : QString();
    if (path.isEmpty()) return false;
    if (links_.setTemplateFolder) links_.setTemplateFolder(1, BaseModule::PathFolderGet(path));
    QString html = editor_.documentHtml();
    // All line ends are first brought to a bare line feed and then to CR LF. Doing the second step
    // alone would turn an existing CR LF into CR CR LF.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    AtomicFile::write(path, Cp932::encode(html));
    return true;
}

void MailSendFrm::DivChg() {
    const QString html = editor_.documentHtml();
    QString repaired = DHTMLModule::TextReplaceAll(html, QStringLiteral("<P>"), QStringLiteral("<DIV>"));
    // Each replaced <P> makes the text 2 characters longer, so two of them add 4. No growth means
    // there was none to replace, and the document is not set again.
    if (repaired.size() <= html.size()) return;
    editor_.setUseDivOnCarriageReturn(true);
    repaired = DHTMLModule::TextReplaceAll(repaired, QStringLiteral("</P>"), QStringLiteral("</DIV>"));
    editor_.setDocument(repaired, BasePath);
}

// Anything but a yes leaves the mail untouched. After a yes the body, the attachment rows and the
// noted pictures go together, so no picture of the old page stays listed; the recipients and the
// subject are not touched here.
bool MailSendFrm::MailClear() {
    if (ask(Tr(Texts::kAskClearMail), 2) != Texts::kYes) return false;
    BasePath = WorkFolder();
    editor_.setDocument(DHTMLModule::HtmlDocMake(QString(), WorkFolder(),
                                                 DHTMLModule::StyleBlockMake(DHTMLModule::DefaultFont::Load()), false),
                        BasePath);
    Attachments.clearRows();
    InsertedPictures.clear();
    return true;
}

void MailSendFrm::ColorMenu(int index) {
    QString current;
    // Index 0 is the page background, an attribute of the body tag and so read from the document's
    // HTML; 1 and 2 ask the editor at the caret. The attribute search ignores case, so it finds
    // the bgColor written below.
    switch (index) {
    case 0: current = BodyAttribute(editor_.documentHtml(), QStringLiteral("bgcolor")); break;
    case 1: current = editor_.controlValue(5015); break;
    case 2: current = editor_.controlValue(5010); break;
    default: return;
    }
    const std::optional<int> color = links_.colorDialog ? links_.colorDialog(HtmlToColor(current)) : std::nullopt;
    if (!color) return;
    const QString text = ColorToHtml(*color);
    if (index == 0) editor_.setBodyAttribute(QStringLiteral("bgColor"), text);
    else editor_.controlExec(index == 1 ? 5046 : 5042, text);
}

void MailSendFrm::BackgroundImage() {
    const std::optional<QString> source = links_.imageDialog ? links_.imageDialog(BasePath) : std::nullopt;
    if (!source) return;
    // The noted copy is made a full path, while the attribute takes the source just as the dialog
    // gave it.
    notePicture(*source);
    editor_.setBodyAttribute(QStringLiteral("background"), *source);
}

void MailSendFrm::DefaultFontCom() {
    FontChoice font;
    const DHTMLModule::DefaultFont saved = DHTMLModule::DefaultFont::Load();
    font.name = saved.Name;
    font.points = DHTMLModule::FontSizePoints(saved.Size);
    font.color = HtmlToColor(saved.Color);
    const std::optional<FontChoice> chosen = links_.fontDialog ? links_.fontDialog(font) : std::nullopt;
    if (!chosen) return;
    // The font the new documents of every window start with.
    const QString app = Tr(Texts::kApplication);
    const QString section = Tr(Texts::kStartSection);
    // The settings are saved before the style block is made, because that block is built from a
    // new Load. Only name, size and colour are kept, with the size as an HTML size.
    SettingsStore::SaveSetting(app, section, Tr(Texts::kKeyFontName), chosen->name);
    SettingsStore::SaveSetting(app, section, Tr(Texts::kKeyFontSize), QString::number(FontSizeToHtml(chosen->points)));
    SettingsStore::SaveSetting(app, section, Tr(Texts::kKeySelColor), ColorToHtml(chosen->color));
    editor_.setDocument(DHTMLModule::StyleBlockSet(editor_.documentHtml(),
                                                   DHTMLModule::StyleBlockMake(DHTMLModule::DefaultFont::Load())),
                        BasePath);
}

void MailSendFrm::Preview(bool on) { editor_.setBrowseMode(on); }

// Later loads, such as a template or the return from the source view, stop at the flag, so the
// default font is not applied to the caret again. The tool states come last so that the boxes show
// the font just set.
void MailSendFrm::DocumentComplete() {
    if (DocumentReady) return;
    DocumentReady = true;
    const DHTMLModule::DefaultFont font = DHTMLModule::DefaultFont::Load();
    editor_.controlExec(5044, font.Name);
    editor_.controlExec(5045, QString::number(font.Size));
    editor_.controlExec(5046, font.Color);
    HtmlToolStateSet();
}

}  // namespace ComposeWindow

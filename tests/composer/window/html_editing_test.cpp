// HTML editing in the compose window's rules: every editor command reaches
// its control command (or its dialog), statuses show on the tool bar as the
// caret moves, the modes enable what they should, and the source view's
// switch, wraps, templates and document commands leave the right document.
#include "composer/window/compose_texts.h"
#include "composer/window/editor_commands.h"
#include "composer/window/mail_send_frm.h"
#include "composer/window/source_markup.h"
#include "composer/writer/html_capture.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "platform/cp932.h"
#include "tests/composer/window/compose_fixture.h"
#include "tests/support/small_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using composetest::ComposeFixture;
using namespace ComposeWindow;

// A window set up as a new HTML mail.
struct HtmlWindow {
    // Takes the fixture's links, replaces only the dialogs the test supplies, and brings the form
    // up through Load and StartCom. The folder links capture this object, so it must stay where it
    // was built for as long as the form is used.
    explicit HtmlWindow(ComposeFixture& f, ComposeLinks extra = {}) {
        // The mode is set before the form exists, because the form asks for it through the
        // htmlComposeMode link while it starts.
        f.composeMode = 1;
        ComposeLinks links = f.links();
        if (extra.imageDialog) links.imageDialog = extra.imageDialog;
        if (extra.urlDialog) links.urlDialog = extra.urlDialog;
        if (extra.tableDialog) links.tableDialog = extra.tableDialog;
        if (extra.colorDialog) links.colorDialog = extra.colorDialog;
        if (extra.fontDialog) links.fontDialog = extra.fontDialog;
        if (extra.htmlFileDialog) links.htmlFileDialog = extra.htmlFileDialog;
        if (extra.findForm) links.findForm = extra.findForm;
        // The index tells the two template dialogs apart: 0 is the folder of the load dialog and 1
        // that of the save dialog, as the template test checks.
        links.templateFolder = [this](int which) { return folders[which]; };
        links.setTemplateFolder = [this](int which, const QString& folder) { folders[which] = folder; };
        form = std::make_unique<MailSendFrm>(f.editor, links);
        form->Load();
        // An empty path and mode 0 ask for a new mail with no base mail behind it.
        form->StartCom(ComposeFixture::SendLine(QString(), 0, 0));
        // Whatever the start sent to the editor is dropped, so a test compares only the commands
        // it caused itself.
        f.editor.commands.clear();
    }
    std::unique_ptr<MailSendFrm> form;
    QString folders[2];
};

// Walks the whole command table twice, with HTML on and off. A row marked htmlOnly must be refused
// in plain mode, both in the return value and by sending nothing.
TEST(EditorCommands, EveryCommandRunsItsControlCommandAndHtmlOnlyOnesWaitForHtml) {
    for (const CommandRow& row : kCommandRows) {
        // Rows with number 0 have no control command to compare. 5016 and 5017 go out with an
        // address or a path from a dialog, and no dialog is supplied here; the next test covers
        // them.
        if (row.number == 0 || row.number == 5009 || row.number == 5016 || row.number == 5017) continue;
        EXPECT_FALSE(BrowserCommandOf(row.number).isEmpty()) << row.number;
        for (const int html : {1, 0}) {
            ComposeFixture f;
            HtmlWindow w(f);
            w.form->HtmlCheckClick(html);
            const bool ran = w.form->DHComExec(row.command);
            const bool expected = html == 1 || !row.htmlOnly;
            EXPECT_EQ(ran, expected) << row.command << " html " << html;
            // value(0) gives an empty string for an empty list, so one comparison covers both the
            // command that ran and the one refused. It also shows that the command went out
            // without input, which would follow the number after a space.
            EXPECT_EQ(f.editor.commands.value(0), expected ? QString::number(row.number) : QString())
                << row.command << " html " << html;
        }
    }
    // Distinct browser commands for distinct control commands, but the get
    // and set pairs of one property.
    EXPECT_EQ(BrowserCommandOf(5044), BrowserCommandOf(5013));
    EXPECT_EQ(BrowserCommandOf(5026), QStringLiteral("justifyRight"));
    // A number outside the table gives an empty name, which a caller can test for.
    EXPECT_TRUE(BrowserCommandOf(4999).isEmpty());
    // The context menu's identifiers are the entries' positions.
    for (int i = 0; i < kContextEntries; ++i)
        if (kContextMenu[i].command >= 0) {
            EXPECT_EQ(kContextMenu[i].command, i);
        }
}

// Runs each dialog command once confirmed and once cancelled. A dialog answers with an optional,
// and an empty one must leave the editor untouched.
TEST(EditorCommands, DialogCommandsRunOnlyWhatWasConfirmed) {
    struct Case {
        const char* name;
        int command;
        bool confirmed;
        QStringList commands;
    };
    const Case cases[] = {
        {"picture", kCmdInsertImage, true, {QStringLiteral("5017 /pics/a.png")}},
        {"picture cancelled", kCmdInsertImage, false, {}},
        {"link", kCmdInsertHyperlink, true, {QStringLiteral("5016 http://example.jp/")}},
        {"link cancelled", kCmdInsertHyperlink, false, {}},
        {"table", kCmdCreateTable, true,
         {QStringLiteral("5022 <TABLE border=0 cellPadding=1 cellSpacing=5 width=95%><CAPTION>表</CAPTION><TBODY>"
                         "<TR><TD>&nbsp;</TD></TR></TBODY></TABLE>")}},
        {"table cancelled", kCmdCreateTable, false, {}},
        {"font colour", kCmdFontColor, true, {QStringLiteral("5046 #0080FF")}},
        {"font colour cancelled", kCmdFontColor, false, {}},
    };
    for (const Case& c : cases) {
        ComposeFixture f;
        ComposeLinks extra;
        extra.imageDialog = [&](const QString&) { return c.confirmed ? std::optional<QString>(QStringLiteral("/pics/a.png")) : std::nullopt; };
        extra.urlDialog = [&](const QString&) { return c.confirmed ? std::optional<QString>(QStringLiteral("http://example.jp/")) : std::nullopt; };
        extra.tableDialog = [&]() {
            // The 0 and the 5 come back in the expected markup as border and cellSpacing, and the
            // caption as the CAPTION element; the padding and the width are fixed by the command.
            return c.confirmed ? std::optional<TableRequest>(TableRequest{1, 1, 0, 5, QStringLiteral("表")}) : std::nullopt;
        };
        // A colour number keeps red in its lowest byte, so 0xFF8000 is red 00, green 80 and blue
        // FF, and the command carries #0080FF.
        extra.colorDialog = [&](int) { return c.confirmed ? std::optional<int>(0xFF8000) : std::nullopt; };
        HtmlWindow w(f, extra);
        w.form->DHComExec(c.command);
        EXPECT_EQ(f.editor.commands, c.commands) << c.name;
        // A confirmed picture must also be listed in the document, since the list is what the
        // outgoing HTML body is later given to find its pictures. A cancelled one must not be
        // listed.
        if (c.command == kCmdInsertImage) {
            EXPECT_EQ(w.form->document().insertedPictures(), c.confirmed ? QStringList{QStringLiteral("/pics/a.png")} : QStringList{})
                << c.name;
        }
    }
}

// The result tells whether the command can be used. Enabled clears pressed and mixed, On sets
// pressed and clears mixed, and Mixed sets mixed but leaves pressed as it was, which is why it is
// tried from both states. Disabled clears mixed and keeps pressed; Unsupported keeps both.
TEST(EditorCommands, AStatusShowsOnAButtonOrEntry) {
    struct Case {
        CommandStatus status;
        ToolState before;
        bool enabled, pressed, mixed, result;
    };
    const Case cases[] = {
        {CommandStatus::Disabled, {true, true, true}, false, true, false, false},
        {CommandStatus::Enabled, {false, true, true}, true, false, false, true},
        {CommandStatus::On, {false, false, true}, true, true, false, true},
        {CommandStatus::Mixed, {false, true, false}, true, true, true, true},
        {CommandStatus::Mixed, {false, false, false}, true, false, true, true},
        {CommandStatus::Unsupported, {false, true, true}, false, true, true, false},
    };
    for (const Case& c : cases) {
        ToolState button = c.before;
        EXPECT_EQ(DHButtonStateSet(c.status, button), c.result) << int(c.status);
        EXPECT_EQ(button.enabled, c.enabled) << int(c.status);
        EXPECT_EQ(button.pressed, c.pressed) << int(c.status);
        EXPECT_EQ(button.mixed, c.mixed) << int(c.status);
        // The enum's own numbers are those the control reports, so converting one there and back
        // must give the same status.
        EXPECT_EQ(CommandStatusOf(int(c.status)), c.status);
        // The entry starts as the opposite of what is expected, so a call that forgets to set it
        // is caught. For Unsupported only the result is checked.
        bool entry = !c.enabled;
        EXPECT_EQ(DHMenuStateSet(c.status, entry), c.result);
        if (c.status != CommandStatus::Unsupported) {
            EXPECT_EQ(entry, c.enabled) << int(c.status);
        }
    }
}

TEST(EditorCommands, ANumberTheControlNeverReportsIsUnsupported) {
    // A number without a known status becomes Unsupported, so its button is disabled like that of
    // a command the control does not have.
    for (const int value : {0, 2, 5, 8, -1, 15}) EXPECT_EQ(CommandStatusOf(value), CommandStatus::Unsupported) << value;
}

// The editor is given statuses and values by command number, and one HtmlToolStateSet call must
// carry them to the buttons, the context menu and the two boxes.
TEST(EditorCommands, TheToolBarFollowsTheCaretInBoldMixedAndPlainText) {
    struct Case {
        const char* name;
        CommandStatus bold;
        QString font;
        QString size;
        bool pressed, mixed;
        int fontIndex, sizeIndex;
    };
    // A font is looked up without regard to case, so "sans" finds "Sans" at 0, and a font not in
    // the list selects nothing, -1. The size index is the HTML size less one, so "7" gives 6 and
    // an empty size gives -1.
    const Case cases[] = {
        {"bold", CommandStatus::On, QStringLiteral("IPAGothic"), QStringLiteral("7"), true, false, 1, 6},
        {"mixed", CommandStatus::Mixed, QStringLiteral("Not Installed"), QString(), false, true, -1, -1},
        {"plain", CommandStatus::Enabled, QStringLiteral("sans"), QStringLiteral("3"), false, false, 0, 2},
    };
    for (const Case& c : cases) {
        ComposeFixture f;
        HtmlWindow w(f);
        w.form->tools().setFontItems({QStringLiteral("Sans"), QStringLiteral("IPAGothic")});
        // Numbers left out here answer Unsupported. 5000 is read for BOLD, 5033 for redo and 5025
        // for LEFT.
        f.editor.statuses = {{5000, c.bold},
                             {5049, CommandStatus::Enabled},
                             {5033, CommandStatus::Disabled},
                             {5025, CommandStatus::On},
                             {5016, CommandStatus::Enabled}};
        // 5013 answers the font name at the caret and 5014 its size; the boxes are selected from
        // these.
        f.editor.values = {{5013, c.font}, {5014, c.size}};
        w.form->HtmlToolStateSet();
        const ToolState bold = w.form->tools().tool(QStringLiteral("BOLD"));
        EXPECT_EQ(bold.pressed, c.pressed) << c.name;
        EXPECT_EQ(bold.mixed, c.mixed) << c.name;
        EXPECT_TRUE(w.form->tools().tool(QStringLiteral("LEFT")).pressed);
        EXPECT_FALSE(w.form->tools().tool(QStringLiteral("REDO")).enabled);
        EXPECT_FALSE(w.form->tools().contextEnabled().value(kCmdRedo));
        EXPECT_TRUE(w.form->tools().contextEnabled().value(kCmdUndo));
        EXPECT_EQ(w.form->tools().fontIndex(), c.fontIndex) << c.name;
        EXPECT_EQ(w.form->tools().sizeIndex(), c.sizeIndex) << c.name;
        // The box clicks the program's own selection raises send nothing back.
        w.form->FontComboClick(w.form->tools().fontIndex());
        w.form->SizeComboClick(w.form->tools().sizeIndex());
        EXPECT_TRUE(f.editor.commands.isEmpty()) << c.name;
        // The clicks the selection announced are used up by the two calls above, also when the
        // index is -1. The count must return to zero, or a later click by the user would be taken
        // for the program's own.
        EXPECT_EQ(w.form->tools().pendingBoxClicks(), 0);
    }
}

// The defaults are stored before the window is built. DocumentComplete runs twice, but the three
// commands may appear once only, or a later completion would apply the default font again.
TEST(EditorCommands, TheFirstDocumentTakesTheDefaultFontAtTheCaretOnce) {
    ComposeFixture f;
    const QString app = QString::fromUtf16(Texts::kApplication), section = QString::fromUtf16(Texts::kStartSection);
    SettingsStore::SaveSetting(app, section, QString::fromUtf16(Texts::kKeyFontName), QStringLiteral("IPAGothic"));
    SettingsStore::SaveSetting(app, section, QString::fromUtf16(Texts::kKeyFontSize), QStringLiteral("5"));
    SettingsStore::SaveSetting(app, section, QString::fromUtf16(Texts::kKeySelColor), QStringLiteral("#123456"));
    HtmlWindow w(f);
    w.form->DocumentComplete();
    w.form->DocumentComplete();
    // These are the setting commands for font, size and colour; the tool bar reads the font and
    // size back through 5013 and 5014.
    EXPECT_EQ(f.editor.commands, (QStringList{QStringLiteral("5044 IPAGothic"), QStringLiteral("5045 5"),
                                              QStringLiteral("5046 #123456")}));
    // The store is not part of the fixture, so the keys are removed here to keep later tests from
    // starting with this font.
    for (const char16_t* key : {Texts::kKeyFontName, Texts::kKeyFontSize, Texts::kKeySelColor})
        SettingsStore::DeleteSetting(app, section, QString::fromUtf16(key));
}

// The box index is one less than the HTML size, so index 2 sends "5045 3".
TEST(EditorCommands, TheSizeBoxAppliesHtmlSizes) {
    const std::pair<int, const char*> cases[] = {{0, "1"}, {2, "3"}, {6, "7"}};
    for (const auto& [index, size] : cases) {
        ComposeFixture f;
        HtmlWindow w(f);
        w.form->SizeComboClick(index);
        EXPECT_EQ(f.editor.commands, QStringList{QStringLiteral("5045 ") + QLatin1String(size)});
    }
    // The box can also hold points: 36 is the point size of HTML size 7, while 11 belongs to no
    // size and gives 3.
    EXPECT_EQ(SizeBoxHtmlSize(QStringLiteral("36")), QStringLiteral("7"));
    EXPECT_EQ(SizeBoxHtmlSize(QStringLiteral("11")), QStringLiteral("3"));
}

// An item's state depends on its name and the mode alone. The rows cover items for one mode, for
// two, and, as DH0 and LEFT, for all three.
TEST(EditorCommands, ModesEnableTheirItems) {
    struct Case {
        const char* item;
        bool plain, html, source;
    };
    // The columns are plain, HTML and source. M_F_Rep is the reverse of M_F_Template: it is off
    // only while the HTML document is being edited.
    const Case cases[] = {
        {"DH1", false, true, false},       {"DH0", true, true, true},         {"M_M_Source", false, true, true},
        {"M_F_Template", false, true, false}, {"M_F_Rep", true, false, true}, {"PostCom", true, true, false},
        {"PREVIEW", false, true, false},   {"SOURSE", false, true, true},     {"TABLE", false, true, false},
        {"BOLD", false, true, true},       {"FontCombo", false, true, false}, {"LEFT", true, true, true},
    };
    for (const Case& c : cases) {
        const QString item = QString::fromLatin1(c.item);
        EXPECT_EQ(EditModeEnabled(EditMode::Plain, item), c.plain) << c.item;
        EXPECT_EQ(EditModeEnabled(EditMode::Html, item), c.html) << c.item;
        EXPECT_EQ(EditModeEnabled(EditMode::Source, item), c.source) << c.item;
    }
    EXPECT_FALSE(EditModeCheckButtons(EditMode::Source));
}

TEST(SourceMarkup, ColoursSizesAndTheFontTag) {
    EXPECT_EQ(ColorToHtml(0x0000FF), QStringLiteral("#FF0000"));
    // Three different bytes show the swap: 0x12 is blue and comes last, 0x56 is red and comes
    // first. The next checks go the other way, where text that is not a colour gives 0.
    EXPECT_EQ(ColorToHtml(0x123456), QStringLiteral("#563412"));
    EXPECT_EQ(HtmlToColor(QStringLiteral("#563412")), 0x123456);
    EXPECT_EQ(HtmlToColor(QStringLiteral("#zz")), 0);
    // Points between two sizes take the larger one: 9 is over the 8 points of size 1 and gives 2,
    // and 16 is over the 14 of size 4 and gives 5. Beyond the last step the answer is 7, which is
    // also expected for -1.
    const std::pair<int, int> sizes[] = {{7, 1}, {8, 1}, {9, 2}, {12, 3}, {14, 4}, {16, 5}, {20, 6}, {24, 6}, {72, 7}, {-1, 7}};
    for (const auto& [points, size] : sizes) EXPECT_EQ(FontSizeToHtml(points), size) << points;

    FontChoice font;
    font.name = QStringLiteral("F");
    // A name may come with a terminator and leftovers after it. Only the part before the zero
    // character may reach FACE, here "F".
    font.name += QChar(0);
    font.name += QStringLiteral("junk");
    font.points = 16;
    font.color = 0x0000FF;
    font.bold = true;
    font.underline = true;
    // Strike-out is set although the expected markup has no tag for it; bold and underline are the
    // styles written here.
    font.strikeOut = true;
    const Markup m = FontTagMake(font);
    EXPECT_EQ(m.start, QStringLiteral("<FONT SIZE=\"5\" COLOR=\"#FF0000\" FACE=\"F\"><B><U>"));
    // The end tags run in the reverse order of the start tags, so the pair nests properly around a
    // selection.
    EXPECT_EQ(m.end, QStringLiteral("</U></B></FONT>"));
}

// Goes through one round of the source view: into it, editing by commands, and back into the
// editor. The base path of the document is followed throughout, because returning may change it.
TEST(SourceView, SwitchWrapsAndBase) {
    ComposeFixture f;
    // The folder has to exist on disk, since a BASE is taken over only when its folder is there.
    QDir().mkpath(f.folder.file(QStringLiteral("tpl")));
    FontChoice chosen;
    chosen.name = QStringLiteral("IPAGothic");
    chosen.points = 9;
    chosen.italic = true;
    ComposeLinks extra;
    extra.fontDialog = [&](const FontChoice&) { return std::optional<FontChoice>(chosen); };
    extra.colorDialog = [](int) { return std::optional<int>(0x00FF00); };
    int finds = 0;
    extra.findForm = [&](int) { ++finds; };
    HtmlWindow w(f, extra);
    MailSendFrm& form = *w.form;
    f.editor.html = QStringLiteral("<html><head><!-- <BASE href=\"file:///elsewhere/\"> --></head><body><P>&nbsp;</P>x</body></html>");
    const QString base = form.document().basePath();
    // The same call switches both ways. Going in, it copies the editor's HTML into the source view
    // as it stands.
    form.SourceSwitch();
    EXPECT_TRUE(form.source().shown());
    EXPECT_EQ(form.source().picture(), QStringLiteral("HTML"));
    EXPECT_EQ(form.source().text(), f.editor.html);
    EXPECT_EQ(form.CurrentEditMode(), EditMode::Source);

    struct Wrap {
        int command;
        int start, length;
        QString text;
    };
    form.source().setText(QStringLiteral("ab"));
    // Each case selects part of "ab" and the markup goes around it; with length 0 the empty pair
    // lands at the caret, so position 1 gives a<B></B>b. The font of 9 points becomes SIZE 2.
    // Redo, indent and picture have no source form here and leave the text alone.
    const Wrap wraps[] = {
        {kCmdBold, 1, 0, QStringLiteral("a<B></B>b")},
        {kCmdAlignRight, 0, 2, QStringLiteral("<DIV ALIGN=\"RIGHT\">ab</DIV>")},
        {kCmdFontColor, 0, 1, QStringLiteral("<FONT COLOR=\"#00FF00\">a</font>b")},
        {kCmdFont, 2, 0, QStringLiteral("ab<FONT SIZE=\"2\" COLOR=\"#000000\" FACE=\"IPAGothic\"><I></I></FONT>")},
        {kCmdRedo, 0, 1, QStringLiteral("ab")},
        {kCmdIndent, 0, 1, QStringLiteral("ab")},
        {kCmdInsertImage, 0, 1, QStringLiteral("ab")},
    };
    for (const Wrap& c : wraps) {
        // The text is put back on each pass because the last wrap changed it, and before the
        // selection, whose positions refer to it.
        form.source().setText(QStringLiteral("ab"));
        form.source().setSelection(c.start, c.length);
        form.SourceComExec(c.command);
        EXPECT_EQ(form.source().text(), c.text) << c.command;
    }
    EXPECT_TRUE(f.editor.commands.isEmpty()) << "nothing reaches the editor in the source view";
    // Find is one command that works in the source view without touching the text: it goes to the
    // findForm link.
    form.SourceComExec(kCmdFind);
    EXPECT_EQ(finds, 1);

    // Back: a BASE only in a comment leaves the base; P spacers become DIVs.
    form.source().setText(QStringLiteral("<html><head><!-- <BASE href=\"file://") + f.folder.file(QStringLiteral("tpl")) +
                          QStringLiteral("/\"> --></head><body><P>&nbsp;</P><p>&nbsp;</p></body></html>"));
    // The folder in the comment exists this time, so being inside a comment is the only reason
    // left for not taking it as the base.
    form.SourceSwitch();
    EXPECT_FALSE(form.source().shown());
    EXPECT_EQ(form.document().basePath(), base);
    EXPECT_TRUE(f.editor.html.contains(QStringLiteral("<body><DIV>&nbsp;</DIV><DIV>&nbsp;</DIV></body>")));
    // A real BASE of a folder that exists names the base; one that does not is ignored.
    for (const QString& folder : {QStringLiteral("/no/such/"), f.folder.file(QStringLiteral("tpl")) + u'/'}) {
        // Each pass goes into the source view, replaces the text and comes back, because the BASE
        // is read on the way back to the editor.
        form.SourceSwitch();
        form.source().setText(QStringLiteral("<html><head><BASE href=\"file://") + folder + QStringLiteral("\"></head></html>"));
        form.SourceSwitch();
    }
    EXPECT_EQ(form.document().basePath(), f.folder.file(QStringLiteral("tpl")) + u'/');
}

// One window goes through saving and loading a template, paragraph repair and clearing, so each
// step starts from the mode and document the step before it left.
TEST(DocumentCommands, TemplatesParagraphsAndClearing) {
    ComposeFixture f;
    const QString folder = f.folder.file(QStringLiteral("雛型")) + u'/';
    QDir().mkpath(folder);
    QString chosen;
    ComposeLinks extra;
    // The dialog returns whatever chosen holds at that moment, so the test steers it by assigning
    // the variable. An empty path means the user cancelled.
    extra.htmlFileDialog = [&](bool, const QString&) { return chosen; };
    HtmlWindow w(f, extra);
    MailSendFrm& form = *w.form;

    // Saved then loaded: the same document, and each dialog moves to the file's folder.
    f.editor.html = QStringLiteral("<html><head>\n<title></title></head><body><div>春の便り</div></body></html>");
    const QString saved = f.editor.html;
    chosen = folder + QStringLiteral("便り.htm");
    EXPECT_TRUE(form.DHComExec(kCmdTemplateSave));
    EXPECT_EQ(w.folders[1], folder);
    // The editor is emptied so that the text found after loading can only have come from the file.
    f.editor.html.clear();
    EXPECT_TRUE(form.DHComExec(kCmdTemplateLoad));
    EXPECT_EQ(w.folders[0], folder);
    EXPECT_EQ(form.document().basePath(), folder);
    QString loaded = f.editor.html;
    // Line ends may come back as CR LF, so the CRs are dropped before comparing with text that
    // uses LF alone.
    loaded.remove(QStringLiteral("\r"));
    // Loading is not a plain copy: a blank DIV is put at the top of the body, and a BASE naming
    // the template's folder is added so that relative picture names resolve there.
    EXPECT_TRUE(loaded.contains(QStringLiteral("<body>\n<DIV>&nbsp;</DIV><div>春の便り</div></body>"))) << loaded.toStdString();
    EXPECT_TRUE(loaded.contains(QStringLiteral("<BASE href=\"file://") + folder + QStringLiteral("\">")));
    chosen.clear();
    EXPECT_FALSE(form.DHComExec(kCmdTemplateLoad)) << "cancelled";
    form.HtmlCheckClick(0);
    // The path is valid again, so the refusal below can only come from the plain mode.
    chosen = folder + QStringLiteral("便り.htm");
    EXPECT_FALSE(form.DHComExec(kCmdTemplateLoad)) << "plain mail";
    // HTML goes back on because the remaining steps work on an HTML document.
    form.HtmlCheckClick(1);
    (void)saved;

    // Paragraph repair: bare P tags of any case; attributes stop it.
    struct Div {
        QString before;
        QString after;
    };
    // The end tags are changed along with the start tags. A P with an attribute is left whole,
    // since turning it into a DIV would have to deal with the attribute too.
    const Div divs[] = {
        {QStringLiteral("<p>a</p><P>b</P>"), QStringLiteral("<DIV>a</DIV><DIV>b</DIV>")},
        {QStringLiteral("<P align=center>a</P>"), QStringLiteral("<P align=center>a</P>")},
    };
    for (const Div& d : divs) {
        f.editor.html = d.before;
        form.DivChg();
        EXPECT_EQ(f.editor.html, d.after);
    }

    // Clearing: No keeps everything, Yes keeps the recipients and subject.
    form.recipients().setTo(QStringLiteral("hanako@example.jp"));
    form.setSubject(QStringLiteral("件名"));
    f.editor.html = QStringLiteral("<body>old</body>");
    // The fixture answers 6 by default, which lets the clearing go on; 7 stops it, and MailClear
    // must then return false with the document unchanged.
    f.answer = 7;
    EXPECT_FALSE(form.MailClear());
    EXPECT_EQ(f.editor.html, QStringLiteral("<body>old</body>"));
    f.answer = 6;
    EXPECT_TRUE(form.MailClear());
    // Clearing leaves the same body as a new document made from empty text, not an empty string.
    EXPECT_TRUE(f.editor.html.contains(QStringLiteral("<BODY>\r\n<DIV>&nbsp;</DIV>\r\n</BODY>")));
    EXPECT_EQ(form.recipients().to(), QStringLiteral("hanako@example.jp"));
    EXPECT_EQ(form.subject(), QStringLiteral("件名"));
    EXPECT_EQ(f.seen.questions.last(), QString::fromUtf16(Texts::kAskClearMail));
}


// A template the chosen file does not take is told with the path and the
// cause, and the command does not count as done.
TEST(DocumentCommands, ATemplateThatCannotBeSavedIsToldWithItsCause) {
    // Tries the save against each path the helper offers, where writing is bound to fail, and
    // expects the matching cause each time.
    ComposeFixture f;
    kivotest::SmallDisk disk(64);
    QString chosen;
    ComposeLinks extra;
    extra.htmlFileDialog = [&](bool, const QString&) { return chosen; };
    HtmlWindow w(f, extra);
    f.editor.html = QStringLiteral("<html><body><div>春の便り</div></body></html>");
    const std::vector<kivotest::UnwritableChoice> choices = kivotest::UnwritableChoices(f.folder.path(), disk, QStringLiteral("便り.htm"));
    for (const kivotest::UnwritableChoice& c : choices) {
        SCOPED_TRACE(c.what);
        // The list is emptied on each pass, so the comparison below also proves that exactly one
        // notice was shown.
        f.seen.notices.clear();
        chosen = c.path;
        EXPECT_FALSE(w.form->DHComExec(kCmdTemplateSave));
        EXPECT_EQ(f.seen.notices, QStringList{T(Texts::kTemplateNotSaved) + c.path + u'（' + c.cause + u'）'});
        // A failed save must not leave a partly written template behind under the chosen name.
        EXPECT_FALSE(QFile::exists(c.path));
    }
}
// The three colour entries get their starting colour from different places and send the answer to
// different ones. The dialog always answers 0x0000FF, which is red, #FF0000.
TEST(DocumentCommands, ColoursAndTheBackgroundPicture) {
    ComposeFixture f;
    int initial = -1;
    ComposeLinks extra;
    extra.colorDialog = [&](int color) {
        initial = color;
        return std::optional<int>(0x0000FF);
    };
    extra.imageDialog = [](const QString&) { return std::optional<QString>(QStringLiteral("bg.gif")); };
    HtmlWindow w(f, extra);
    f.editor.html = QStringLiteral("<html><body bgcolor=\"#102030\"></body></html>");
    f.editor.values = {{5015, QStringLiteral("#FF8000")}, {5010, QString()}};
    struct Case {
        int index;
        int initial;
        QStringList commands;
    };
    // Index 0 starts from the body's bgcolor, so #102030 becomes 0x302010, and sends no command.
    // Index 1 starts from value 5015, #FF8000 or 0x0080FF, and sends 5046. Index 2 finds value
    // 5010 empty, starts from 0 and sends 5042.
    const Case cases[] = {{0, 0x302010, {}}, {1, 0x0080FF, {QStringLiteral("5046 #FF0000")}}, {2, 0, {QStringLiteral("5042 #FF0000")}}};
    for (const Case& c : cases) {
        f.editor.commands.clear();
        w.form->ColorMenu(c.index);
        EXPECT_EQ(initial, c.initial) << c.index;
        EXPECT_EQ(f.editor.commands, c.commands) << c.index;
    }
    // This is the answer of index 0, which goes to a body attribute instead of a command.
    EXPECT_EQ(f.editor.bodyAttributes.value(QStringLiteral("bgColor")), QStringLiteral("#FF0000"));
    w.form->BackgroundImage();
    EXPECT_EQ(f.editor.bodyAttributes.value(QStringLiteral("background")), QStringLiteral("bg.gif"));
    // The attribute keeps the relative name, while the picture list gets the full path, joined
    // with the document's base and cleaned.
    EXPECT_EQ(w.form->document().insertedPictures(), QStringList{QDir::cleanPath(w.form->document().basePath() + QStringLiteral("bg.gif"))});
}

}  // namespace

namespace {

// An HTML mail with a picture it shows by its Content-ID.
QByteArray HtmlMailWithPicture() {
    // The outer part R joins the message with its picture, and the inner part A offers it as plain
    // text and as HTML. The cid in the img tag has to equal the Content-ID without its angle
    // brackets, or the picture cannot be found.
    return "From: mother@example.org\r\nTo: taro@example.jp\r\nSubject: photo\r\n"
           "Date: Mon, 14 Dec 2026 09:00:00 +0900\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/related; boundary=\"R\"\r\n\r\n"
           "--R\r\nContent-Type: multipart/alternative; boundary=\"A\"\r\n\r\n"
           "--A\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\nsee the photo\r\n"
           "--A\r\nContent-Type: text/html; charset=us-ascii\r\n\r\n"
           "<html><head><title>t</title></head><body><p>see</p><img src=\"cid:pic1@x\"></body></html>\r\n"
           "--A--\r\n"
           "--R\r\nContent-Type: image/gif; name=\"p.gif\"\r\nContent-ID: <pic1@x>\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\nR0lGODlhAQABAIAAAP8AAP///yH5BAAAAAAALAAAAAABAAEAAAICRAEAOw==\r\n"
           "--R--\r\n";
}

// Follows a picture from a received mail through the compose document to the body about to be
// sent.
TEST(DocumentCommands, AForwardedHtmlMailOpensAsHtmlWithItsPicturesToGoOutAgain) {
    ComposeFixture f;
    // The composer-wide mode is plain, so the HTML mode checked below can only come from the mail
    // being forwarded.
    f.composeMode = 0;
    MailSendFrm form(f.editor, f.links());
    form.Load();
    // The mail must lie in the folder before the line is made, because the line carries its path.
    // Mode 2 asks for a forward.
    form.StartCom(ComposeFixture::SendLine(f.putMail(QStringLiteral("HTML1"), HtmlMailWithPicture()), 2, 0));
    EXPECT_EQ(form.htmlSend(), 1) << "an HTML mail is forwarded as HTML";
    const QString doc = f.editor.html;
    EXPECT_TRUE(doc.contains(QStringLiteral("<!-- HTMLEDITOR BASE ADD START -->"))) << doc.toStdString();
    EXPECT_TRUE(doc.contains(QStringLiteral("charset=\"Shift_JIS\""), Qt::CaseInsensitive)) << doc.toStdString();
    EXPECT_FALSE(doc.contains(QStringLiteral("cid:pic1@x"))) << "the picture points at its extracted part";
    // The extracted parts lie in the work folder, so the document's base must point there for the
    // img names to resolve.
    EXPECT_EQ(form.document().basePath(), WorkFolder());

    // The body is made from the document and the list of pictures, as for sending, and must find
    // exactly one picture, in the work folder.
    const OutgoingMail::HtmlBody body = OutgoingMail::HtmlBodyMake(doc, 2, {form.document().insertedPictures(), WorkFolder()});
    ASSERT_EQ(body.pictures.size(), 1u) << doc.toStdString();
    EXPECT_TRUE(body.pictures[0].file.startsWith(WorkFolder()));
    QFile picture(body.pictures[0].file);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    // The file must hold the decoded bytes of the part, not its base64 text.
    EXPECT_EQ(picture.readAll(), QByteArray::fromBase64("R0lGODlhAQABAIAAAP8AAP///yH5BAAAAAAALAAAAAABAAEAAAICRAEAOw=="));
}

}  // namespace

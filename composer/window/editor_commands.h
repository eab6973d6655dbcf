// The editor command set of the compose window: the identifiers the tool
// bar, the Edit menu and the editor's context menu share, the context menu
// itself, which control command each one runs and what each control command
// is in the browser. One table each; the window and the tests walk them.
#pragma once

#include <QString>

namespace ComposeWindow {

// A context-menu entry's identifier is its position (separators count); the
// commands without an entry follow.
enum EditorCommand : int {
    kCmdUndo = 0, kCmdRedo = 1, kCmdCopy = 3, kCmdCut = 4, kCmdPaste = 5,
    kCmdInsertImage = 7, kCmdInsertHyperlink = 8, kCmdRemoveHyperlink = 9, kCmdFind = 10,
    kCmdFont = 12, kCmdIndent = 13, kCmdOutdent = 14, kCmdRemoveFormat = 15,
    kCmdCreateTable = 17, kCmdInsertColumn = 18, kCmdInsertRow = 19, kCmdInsertCell = 20,
    kCmdDeleteColumn = 22, kCmdDeleteRow = 23, kCmdDeleteCell = 24,
    kCmdTemplateLoad = 25, kCmdTemplateSave, kCmdAlignLeft, kCmdAlignCenter, kCmdAlignRight, kCmdFontColor,
    kCmdBold, kCmdItalic, kCmdUnderline, kCmdBringForward, kCmdSendBackward,
    kCmdCount
};

// The context menu "DHTML関連", in order; a separator's caption is "-".
struct ContextEntry {
    const char16_t* caption;
    int command;  // the identifier, -1 for a separator
};
inline constexpr char16_t kContextMenuCaption[] = u"DHTML関連";
inline constexpr ContextEntry kContextMenu[] = {
    {u"元に戻す(&U)", kCmdUndo},         {u"やり直し(&R)", kCmdRedo},
    {u"-", -1},                          {u"ｺﾋﾟｰ(&C)", kCmdCopy},
    {u"削除(&T)", kCmdCut},              {u"貼付け(&P)", kCmdPaste},
    {u"-", -1},                          {u"映像追加(&I)", kCmdInsertImage},
    {u"ﾊｲﾊﾟｰﾘﾝｸ追加(&H)", kCmdInsertHyperlink}, {u"ﾊｲﾊﾟｰﾘﾝｸ解除(&Q)", kCmdRemoveHyperlink},
    {u"検索(&F)", kCmdFind},             {u"-", -1},
    {u"ﾌｫﾝﾄ(&S)", kCmdFont},             {u"ｲﾝﾃﾞﾝﾄ(&I)", kCmdIndent},
    {u"ｱｳﾄﾃﾞﾝﾄ(&O)", kCmdOutdent},       {u"属性解除(&A)", kCmdRemoveFormat},
    {u"-", -1},                          {u"ﾃｰﾌﾞﾙ作成", kCmdCreateTable},
    {u"列挿入", kCmdInsertColumn},       {u"行挿入", kCmdInsertRow},
    {u"セル挿入", kCmdInsertCell},       {u"-", -1},
    {u"列削除", kCmdDeleteColumn},       {u"行削除", kCmdDeleteRow},
    {u"セル削除", kCmdDeleteCell},
};
inline constexpr int kContextEntries = int(sizeof(kContextMenu) / sizeof(kContextMenu[0]));

// What one command does in the HTML view: a control command (number), or a
// dialog first (number 0 for the commands the window carries out itself).
struct CommandRow {
    int command;
    int number;
    bool htmlOnly;  // skipped unless the mail is HTML
};
inline constexpr CommandRow kCommandRows[] = {
    {kCmdUndo, 5049, false},          {kCmdRedo, 5033, false},         {kCmdCopy, 5002, false},
    {kCmdCut, 5003, false},           {kCmdPaste, 5032, false},        {kCmdFind, 5008, false},
    {kCmdAlignLeft, 5025, false},     {kCmdAlignCenter, 5024, false},  {kCmdAlignRight, 5026, false},
    {kCmdInsertImage, 5017, true},    {kCmdInsertHyperlink, 5016, true}, {kCmdRemoveHyperlink, 5050, true},
    {kCmdFont, 5009, true},           {kCmdIndent, 5018, true},        {kCmdOutdent, 5031, true},
    {kCmdRemoveFormat, 5034, true},   {kCmdBold, 5000, true},          {kCmdItalic, 5023, true},
    {kCmdUnderline, 5048, true},      {kCmdBringForward, 5037, true},  {kCmdSendBackward, 5036, true},
    {kCmdInsertCell, 5019, true},     {kCmdInsertColumn, 5020, true},  {kCmdInsertRow, 5021, true},
    {kCmdDeleteColumn, 5006, true},   {kCmdDeleteRow, 5007, true},     {kCmdDeleteCell, 5005, true},
    {kCmdCreateTable, 0, false},      {kCmdFontColor, 0, false},       {kCmdTemplateLoad, 0, true},
    {kCmdTemplateSave, 0, true},
};
const CommandRow* CommandRowOf(int command);

// The control's commands and the browser's editing command each one is. The
// table commands, layering and find have no browser command: the editor's
// own script (names starting "kivo") carries them out.
struct ControlCommand {
    int number;
    const char* browser;
};
inline constexpr ControlCommand kControlCommands[] = {
    {5000, "bold"},           {5002, "copy"},              {5003, "cut"},            {5004, "delete"},
    {5005, "kivoDeleteCell"}, {5006, "kivoDeleteColumn"},  {5007, "kivoDeleteRow"},  {5008, "kivoFind"},
    {5009, "kivoFont"},       {5010, "backColor"},         {5013, "fontName"},       {5014, "fontSize"},
    {5015, "foreColor"},      {5016, "createLink"},        {5017, "insertImage"},    {5018, "indent"},
    {5019, "kivoInsertCell"}, {5020, "kivoInsertColumn"},  {5021, "kivoInsertRow"},  {5022, "insertHTML"},
    {5023, "italic"},         {5024, "justifyCenter"},     {5025, "justifyLeft"},    {5026, "justifyRight"},
    {5031, "outdent"},        {5032, "paste"},             {5033, "redo"},           {5034, "removeFormat"},
    {5035, "selectAll"},      {5036, "kivoSendBackward"},  {5037, "kivoBringForward"}, {5042, "backColor"},
    {5044, "fontName"},       {5045, "fontSize"},          {5046, "foreColor"},      {5048, "underline"},
    {5049, "undo"},           {5050, "unlink"},
};
// The browser command of a control command; "" for a number not in the table.
QString BrowserCommandOf(int number);

// A command's status at the caret, as the control reports it.
enum class CommandStatus { Unsupported = 0, Disabled = 1, Enabled = 3, On = 7, Mixed = 11 };
// The status of a reported number; Unsupported for one the control never gives.
CommandStatus CommandStatusOf(int value);

// A tool bar button as a status shows it.
struct ToolState {
    bool enabled = true;
    bool pressed = false;
    bool mixed = false;
};
// Disabled disables; Enabled enables released; On enables pressed; Mixed
// enables mixed (the pressed state stays); Unsupported leaves the button.
// True for Enabled, On and Mixed.
bool DHButtonStateSet(CommandStatus status, ToolState& button);
// The same for a menu entry's enabled state.
bool DHMenuStateSet(CommandStatus status, bool& enabled);

// The HTML font size of a size box entry (points): 8 1, 10 2, 12 3, 14 4,
// 18 5, 24 6, 36 7, any other 3.
QString SizeBoxHtmlSize(const QString& points);
inline constexpr const char16_t* kSizeBoxEntries[] = {u"8", u"10", u"12", u"14", u"18", u"24", u"36"};

// The window's three editing modes.
enum class EditMode { Plain, Html, Source };
// Whether an item is enabled in a mode. Items: the context-menu entries by
// identifier ("DH" + number), the menus "M_M_Source", "M_F_Template",
// "M_F_Rep", the buttons "PostCom", "Memo_Com", the tool bar keys and the
// boxes "FontCombo", "SizeCombo". Items not in the table keep their state
// (the answer is true).
bool EditModeEnabled(EditMode mode, const QString& item);
// BOLD, ITALIC, UNDERLINE, LEFT, CENTER and RIGHT are check buttons except
// in the source view.
bool EditModeCheckButtons(EditMode mode);

}  // namespace ComposeWindow

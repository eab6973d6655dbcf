/*
 * Answers questions about editing commands by searching the fixed tables in the header or the
 * short ones here. One group turns a command into its control number or browser name. Another
 * turns a reported status number into a CommandStatus and lays that on a button or menu entry, and
 * the last group gives font sizes and what each editing mode permits. No function keeps state
 * between calls, so the order of calls does not matter, and an unknown input gets a fixed fallback
 * answer instead of an error.
 */
#include "composer/window/editor_commands.h"

#include <QStringList>

namespace ComposeWindow {

// The pointer leads into the constant table, so it stays valid for the whole run and is not to be
// deleted. Callers must test it for null before reading the row.
const CommandRow* CommandRowOf(int command) {
    for (const CommandRow& row : kCommandRows)
        if (row.command == command) return &row;
    // Reached for a separator's position, such as 2, and for numbers outside the command set.
    return nullptr;
}

// Several numbers may share one browser name: 5010 and 5042 both give "backColor", so the mapping
// cannot be reversed.
QString BrowserCommandOf(int number) {
    for (const ControlCommand& c : kControlCommands)
        if (c.number == number) return QString::fromLatin1(c.browser);
    return {};
}

// The status values have gaps (0, 1, 3, 7, 11), so a plain cast of 2 would give a status without a
// name. Here it becomes Unsupported, which leaves buttons as they are.
CommandStatus CommandStatusOf(int value) {
    switch (value) {
    case int(CommandStatus::Disabled): return CommandStatus::Disabled;
    case int(CommandStatus::Enabled): return CommandStatus::Enabled;
    case int(CommandStatus::On): return CommandStatus::On;
    case int(CommandStatus::Mixed): return CommandStatus::Mixed;
    default: return CommandStatus::Unsupported;
    }
}

// The answer is false for Disabled and for Unsupported alike; a caller that must tell them apart
// has to look at the status itself.
bool DHButtonStateSet(CommandStatus status, ToolState& button) {
    switch (status) {
    // The pressed flag is not touched here, so a button disabled while pressed still carries it
    // until Enabled or On sets it anew.
    case CommandStatus::Disabled:
        button.enabled = false;
        button.mixed = false;
        return false;
    case CommandStatus::Enabled:
    case CommandStatus::On:
        button.enabled = true;
        button.pressed = status == CommandStatus::On;
        button.mixed = false;
        return true;
    case CommandStatus::Mixed:
        button.enabled = true;
        button.mixed = true;
        return true;
    case CommandStatus::Unsupported: break;
    }
    return false;
}

// For Unsupported the flag is not written, so the caller must have given it a value beforehand.
bool DHMenuStateSet(CommandStatus status, bool& enabled) {
    switch (status) {
    case CommandStatus::Disabled: enabled = false; return false;
    case CommandStatus::Enabled:
    case CommandStatus::On:
    case CommandStatus::Mixed: enabled = true; return true;
    case CommandStatus::Unsupported: break;
    }
    return false;
}

// The match is exact, without rounding: " 14 " is trimmed to 14 and gives "4", while "16" is in no
// row and gives "3". Text that is no number reads as 0 and ends there too.
QString SizeBoxHtmlSize(const QString& points) {
    static const int table[][2] = {{8, 1}, {10, 2}, {12, 3}, {14, 4}, {18, 5}, {24, 6}, {36, 7}};
    const int value = points.trimmed().toInt();
    for (const auto& row : table)
        if (row[0] == value) return QString::number(row[1]);
    return QStringLiteral("3");
}

// The first row that lists the item decides, so an item belongs in one row; a second entry further
// down would have no effect.
bool EditModeEnabled(EditMode mode, const QString& item) {
    // Enabled in plain, HTML, source.
    struct Row {
        QStringList items;
        bool plain, html, source;
    };
    // Built once, on the first call. The three flags are positional (plain, HTML, source):
    // "M_F_Rep" with true, false, true is enabled in plain and source. The number after "DH" is an
    // EditorCommand value, so "DH12" is kCmdFont.
    static const Row rows[] = {
        {{QStringLiteral("DH1"), QStringLiteral("DH12"), QStringLiteral("DH13"), QStringLiteral("DH14"),
          QStringLiteral("DH10"), QStringLiteral("DH7"), QStringLiteral("DH8"), QStringLiteral("DH9"),
          QStringLiteral("DH15"), QStringLiteral("DH17"), QStringLiteral("DH18"), QStringLiteral("DH19"),
          QStringLiteral("DH20"), QStringLiteral("DH22"), QStringLiteral("DH23"), QStringLiteral("DH24")},
         false, true, false},
        {{QStringLiteral("M_M_Source")}, false, true, true},
        {{QStringLiteral("M_F_Template")}, false, true, false},
        {{QStringLiteral("M_F_Rep")}, true, false, true},
        {{QStringLiteral("PostCom"), QStringLiteral("Memo_Com"), QStringLiteral("MAILSEND"), QStringLiteral("MAILMEMO")},
         true, true, false},
        {{QStringLiteral("PREVIEW")}, false, true, false},
        {{QStringLiteral("SOURSE")}, false, true, true},
        {{QStringLiteral("REDO"), QStringLiteral("INDENT"), QStringLiteral("OUTDENT"), QStringLiteral("FRONT"),
          QStringLiteral("BACK"), QStringLiteral("TABLE"), QStringLiteral("IMAGE"), QStringLiteral("URL")},
         false, true, false},
        {{QStringLiteral("FONT"), QStringLiteral("COLOR"), QStringLiteral("BOLD"), QStringLiteral("ITALIC"),
          QStringLiteral("UNDERLINE")},
         false, true, true},
        {{QStringLiteral("FontCombo"), QStringLiteral("SizeCombo")}, false, true, false},
    };
    for (const Row& row : rows)
        if (row.items.contains(item))
            return mode == EditMode::Plain ? row.plain : mode == EditMode::Html ? row.html : row.source;
    // A misspelt item name also ends here and counts as enabled.
    return true;
}

bool EditModeCheckButtons(EditMode mode) { return mode != EditMode::Source; }

}  // namespace ComposeWindow

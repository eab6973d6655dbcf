/*
 * Fills in the file and font dialogs for the station's usual cases and turns their results into a
 * file name or a yes or no. A chosen font is applied to the control first, and the save then reads
 * it back from there, under a section named after the window; loading uses the same keys, with the
 * control's present values as defaults. Colour takes its own path, since a rich text edit has it
 * per character while other controls have it in their palette.
 */
#include "foundation/ui/common_dialogs.h"

#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/text/file_filter.h"
#include "foundation/ui/cls_choose_font.h"
#include "foundation/ui/cls_get_open_file.h"
#include "foundation/ui/colour_value.h"
#include "foundation/ui/form_place.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace CommonModule {

namespace {

using namespace SettingsNames;

QColor selectionColour(QWidget* control) {
    if (auto* edit = qobject_cast<QTextEdit*>(control)) return edit->textColor();
    return control->palette().color(QPalette::Text);
}

// The colour of the selection (the insertion point when nothing is
// selected); controls without character formats take it as their text colour.
void setSelectionColour(QWidget* control, const QColor& colour) {
    if (auto* edit = qobject_cast<QTextEdit*>(control)) {
        edit->setTextColor(colour);
        return;
    }
    // A widget gives its palette read-only, so a copy is changed and set back.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Text, colour);
    control->setPalette(palette);
}

// Only QTextEdit has a font per character here; for other controls setFont has done the work and
// this does nothing.
void setSelectionFont(QWidget* control, const QFont& font) {
    if (auto* edit = qobject_cast<QTextEdit*>(control)) edit->setCurrentFont(font);
}

QString flagText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

// "True" and "False" as written, or a number; anything else keeps the default.
bool flagRead(const QString& section, const QString& key, bool current) {
    // The current value goes in as the default, so a missing key reads back unchanged. A stored
    // "-1" gives true, "0" false, and "yes" keeps the current value.
    const QString text = SettingsStore::GetSetting(kAppOstrel, section, key, flagText(current)).trimmed();
    if (text.compare(u"True", Qt::CaseInsensitive) == 0) return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0) return false;
    bool number = false;
    const int value = text.toInt(&number);
    return number ? value != 0 : current;
}

}  // namespace

QString FileDialogShow(int saveMode, QWidget* ownerWindow, const QString& initDir, int filterIndex,
                       const QString& fileName) {
    clsGetOpenFile dialog;
    // Needed to tell a cancel from a choice: FileName keeps its initial value on a cancel, and
    // without this the result would be 0 both times.
    dialog.CancelError = true;
    dialog.hwnd = ownerWindow;
    dialog.Filter = FileFilter::StandardFilterList();
    // Used by the open branch only; a save sets its flags afresh.
    quint32 extra = 0;
    if (filterIndex == 1) {
        dialog.FileName = fileName.isEmpty() ? QStringLiteral("*.*") : fileName;
        extra = OFN_EXPLORER | OFN_ALLOWMULTISELECT;
    } else {
        if (!fileName.isEmpty()) dialog.FileName = fileName;
        extra = OFN_NOVALIDATE;
    }
    dialog.FilterIndex = filterIndex;
    dialog.InitDir = initDir;
    int error = 0;
    if (saveMode != 0) {
        dialog.flags = OFN_OVERWRITEPROMPT;
        error = dialog.ShowSave();
    } else {
        dialog.flags = extra | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
        error = dialog.ShowOpen();
    }
    return error ? QString() : dialog.FileName;
}

QString SaveDialogShow(QWidget* ownerWindow, const QString& initDir, const QString& fileName) {
    clsGetOpenFile dialog;
    dialog.CancelError = true;
    dialog.hwnd = ownerWindow;
    dialog.FileName = fileName;
    dialog.Filter = FileFilter::StandardFilterList();
    dialog.InitDir = initDir;
    return dialog.ShowSave() ? QString() : dialog.FileName;
}

bool FontDialogShow(QWidget* window, QWidget* control) {
    clsChooseFont dialog;
    // CF_EFFECTS brings the colour list; without it Color would come back unchanged. CF_LIMITSIZE
    // is not given, so the size is not clamped.
    dialog.flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_EFFECTS;
    dialog.CancelError = true;
    const QFont current = control->font();
    dialog.FontName = current.family();
    // A font sized in pixels gives -1 here; ShowFont then starts from the default size.
    dialog.FontSize = current.pointSize();
    dialog.FontBold = current.weight() >= QFont::Bold;
    dialog.FontItalic = current.italic();
    dialog.FontUnderline = current.underline();
    dialog.FontStrikethru = current.strikeOut();
    dialog.Color = ColourValue::FromColor(selectionColour(control));
    dialog.hwnd = window;
    // Up to here neither the control nor the settings have been touched, so a cancel changes
    // nothing.
    if (dialog.ShowFont() != 0) return false;

    // Starting from the current font keeps what the dialog has no field for, such as letter
    // spacing.
    QFont font = current;
    font.setFamily(dialog.FontName);
    if (dialog.FontSize > 0) font.setPointSize(dialog.FontSize);
    font.setBold(dialog.FontBold);
    font.setItalic(dialog.FontItalic);
    font.setUnderline(dialog.FontUnderline);
    font.setStrikeOut(dialog.FontStrikethru);
    control->setFont(font);
    if (auto* edit = qobject_cast<QTextEdit*>(control)) {
        // Selecting comes first because the font here and the colour below act on the selection;
        // without it they would reach only the selected part or the insertion point.
        edit->selectAll();
        edit->setCurrentFont(font);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        // A plain edit shows all its text in the widget's font and palette colour, so those do not
        // depend on this selection.
        plain->selectAll();
    }
    setSelectionColour(control, ColourValue::ToColor(dialog.Color));
    // Has to come last: the save reads font and colour back from the control, not from the dialog.
    FontSettingSave(window, control);
    return true;
}

void FontSettingLoad(QWidget* window, QWidget* control) {
    const QString section = BaseModule::FormSectionName(window);
    QFont font = control->font();
    font.setFamily(SettingsStore::GetSetting(kAppOstrel, section, kKeyFontName, font.family()));
    const qint64 size = SettingsStore::GetNumberSetting(kAppOstrel, section, kKeyFontSize, font.pointSize());
    // A missing size falls back to the font's own, which is -1 for a font sized in pixels; the
    // check keeps such a font as it is.
    if (size > 0) font.setPointSize(int(size));
    font.setBold(flagRead(section, kKeyFontBold, font.weight() >= QFont::Bold));
    font.setItalic(flagRead(section, kKeyFontItalic, font.italic()));
    font.setUnderline(flagRead(section, kKeyFontUnderline, font.underline()));
    font.setStrikeOut(flagRead(section, kKeyFontStrikethrough, font.strikeOut()));
    control->setFont(font);
    // Nothing is selected first, so in a rich text edit the font and the colour below go to the
    // present selection or insertion point.
    setSelectionFont(control, font);
    const qint64 colour = SettingsStore::GetNumberSetting(
        kAppOstrel, section, kKeySelColor, ColourValue::FromColor(selectionColour(control)));
    setSelectionColour(control, ColourValue::ToColor(qint32(colour)));
}

void FontSettingSave(QWidget* window, QWidget* control) {
    const QString section = BaseModule::FormSectionName(window);
    // The font is the widget's own, while a rich text edit's colour is the one at its selection or
    // insertion point; both must be set before this call.
    const QFont font = control->font();
    SettingsStore::SaveSetting(kAppOstrel, section, kKeyFontName, font.family());
    // A font sized in pixels is saved as -1, which FontSettingLoad passes over.
    SettingsStore::SaveNumberSetting(kAppOstrel, section, kKeyFontSize, font.pointSize());
    SettingsStore::SaveSetting(kAppOstrel, section, kKeyFontBold, flagText(font.weight() >= QFont::Bold));
    SettingsStore::SaveSetting(kAppOstrel, section, kKeyFontItalic, flagText(font.italic()));
    SettingsStore::SaveSetting(kAppOstrel, section, kKeyFontUnderline, flagText(font.underline()));
    SettingsStore::SaveSetting(kAppOstrel, section, kKeyFontStrikethrough, flagText(font.strikeOut()));
    SettingsStore::SaveNumberSetting(kAppOstrel, section, kKeySelColor,
                                     ColourValue::FromColor(selectionColour(control)));
}

}  // namespace CommonModule

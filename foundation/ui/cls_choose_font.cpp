/*
 * Shows a modal dialog made of Qt's font chooser and an optional colour list. The public fields
 * are input and output at once: ShowFont builds the initial font from them and writes the choice
 * back on acceptance. A cancel leaves them as they were, apart from ExtendedError, which is reset
 * at the start.
 */
#include "foundation/ui/cls_choose_font.h"

#include "foundation/ui/cls_get_open_file.h"
#include "foundation/ui/colour_value.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QIcon>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The sixteen colours our font dialog offers.
struct NamedColour {
    const char16_t* name;
    // Red is the lowest byte, so 0x0000FF is red and 0xFF0000 blue.
    qint32 value;
};
constexpr NamedColour kColours[] = {
    {u"黒", 0x000000},   {u"茶", 0x000080},     {u"緑", 0x008000},   {u"オリーブ", 0x008080},
    {u"紺", 0x800000},   {u"紫", 0x800080},     {u"緑青", 0x808000}, {u"灰色", 0x808080},
    {u"銀", 0xC0C0C0},   {u"赤", 0x0000FF},     {u"黄緑", 0x00FF00}, {u"黄", 0x00FFFF},
    {u"青", 0xFF0000},   {u"赤紫", 0xFF00FF},   {u"水色", 0xFFFF00}, {u"白", 0xFFFFFF},
};

QIcon swatch(qint32 value) {
    QPixmap pixmap(16, 12);
    pixmap.fill(ColourValue::ToColor(value));
    return QIcon(pixmap);
}

}  // namespace

int clsChooseFont::ShowFont() {
    ExtendedError = 0;
    QFont initial;
    initial.setFamily(FontName);
    // QFont wants a positive point size; at 0 or below its default size stays.
    if (FontSize > 0) initial.setPointSize(FontSize);
    initial.setBold(FontBold);
    initial.setItalic(FontItalic);
    initial.setUnderline(FontUnderline);
    initial.setStrikeOut(FontStrikethru);

    QDialog dialog(hwnd);
    dialog.setObjectName(QStringLiteral("ChooseFont"));
    // Qt's own title, in the family's language where Qt has it.
    dialog.setWindowTitle(QFontDialog::tr("Select Font"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* chooser = new QFontDialog(initial, &dialog);
    chooser->setObjectName(QStringLiteral("fontChooser"));
    chooser->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
    // The chooser is a dialog itself: as a plain widget without buttons it sits in this layout
    // instead of opening its own window.
    chooser->setWindowFlags(Qt::Widget);
    layout->addWidget(chooser);
    QComboBox* colours = nullptr;
    if (flags & CF_EFFECTS) {
        colours = new QComboBox(&dialog);
        colours->setObjectName(QStringLiteral("colorChooser"));
        for (const NamedColour& c : kColours)
            colours->addItem(swatch(c.value), QString::fromUtf16(c.name), c.value);
        int current = colours->findData(Color);
        // A colour outside the sixteen gets its own entry, named by its number (0x123456 as
        // "1193046"), so accepting without a change gives the same colour back.
        if (current < 0) {
            colours->addItem(swatch(Color), QString::number(Color), Color);
            current = colours->count() - 1;
        }
        colours->setCurrentIndex(current);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("色(&C):"), colours);
        layout->addLayout(form);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted) return CancelError ? kCommonDialogCancelError : 0;
    const QFont font = chooser->currentFont();
    FontName = font.family();
    // Fractional sizes are rounded to whole points, halves upwards: 10.5 becomes 11.
    FontSize = int(std::lround(font.pointSizeF()));
    // The limit acts on the result, not on the chooser's list: with Min 8 and Max 72 a chosen 96
    // becomes 72. The check of Max against Min is needed because std::clamp requires ordered
    // bounds.
    if ((flags & CF_LIMITSIZE) && Max >= Min && Max > 0) FontSize = std::clamp(FontSize, Min, Max);
    FontBold = font.weight() >= QFont::Bold;
    FontItalic = font.italic();
    FontUnderline = font.underline();
    FontStrikethru = font.strikeOut();
    // Without CF_EFFECTS there is no list, and Color keeps the caller's value.
    if (colours) Color = colours->currentData().toInt();
    return 0;
}

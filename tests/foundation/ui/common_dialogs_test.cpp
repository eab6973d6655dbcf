// The file and font dialogs as the station uses them, answered by the test.
#include "foundation/ui/common_dialogs.h"

#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/ui/cls_get_open_file.h"
#include "tests/support/modal_driver.h"

#include "tests/support/text_list.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

using namespace SettingsNames;

// Makes an empty file for a dialog to pick. A failed ASSERT leaves this helper alone; the calling
// test goes on.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// What a dialog showed when it opened, copied out because the checks run after the dialog has
// closed. One object may serve several dialogs in turn; each answer overwrites its fields.
struct Seen {
    QStringList filters;
    QString selectedFilter;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen;
    QString typed;
};

// Answers the next file dialog: types names into it and accepts, or cancels
// when names is empty.
void answerFileDialog(Seen& seen, const QString& names) {
    // The handler runs later, inside the modal call, when this function has already returned. So
    // names is copied, while seen is held by reference and must live in the test until the dialog
    // has been answered.
    kivotest::OnNextModal([&seen, names](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        seen.filters = dialog->nameFilters();
        seen.selectedFilter = dialog->selectedNameFilter();
        seen.mode = dialog->fileMode();
        seen.accept = dialog->acceptMode();
        // The name field of Qt's own file dialog, found by its object name. A native dialog has no
        // such child, and the check below would fail.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // Read before the field is filled, so it holds the name the caller proposed.
        seen.typed = edit->text();
        if (names.isEmpty()) {
            static_cast<QDialog*>(dialog)->reject();
            return;
        }
        edit->setText(names);
        // QFileDialog makes accept() protected. Through the base class it can be called, and being
        // virtual it still runs the file dialog's own version, which takes up the typed names.
        static_cast<QDialog*>(dialog)->accept();
    });
}

TEST(CommonFileDialog, OpenWithFilterOneAllowsSeveralFiles) {
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("a.txt")));
    touch(dir.filePath(QStringLiteral("b 日本.txt")));
    Seen seen;
    // Several names are typed in quotes with a blank between them; the quotes also keep the blank
    // inside "b 日本.txt" from splitting it.
    answerFileDialog(seen, QStringLiteral("\"a.txt\" \"b 日本.txt\""));
    const QString chosen = CommonModule::FileDialogShow(0, nullptr, dir.path(), 1, QString());
    EXPECT_EQ(seen.filters.size(), 8);
    EXPECT_EQ(seen.selectedFilter, u"All Files(*.*) (*)");
    EXPECT_EQ(seen.mode, QFileDialog::ExistingFiles);
    EXPECT_EQ(seen.accept, QFileDialog::AcceptOpen);
    QString folder;
    // Several files come back as one text: the folder, then each bare name, with a null character
    // between them. Two files therefore give three parts.
    QStringList names = chosen.split(QChar(u'\0'));
    ASSERT_EQ(names.size(), 3) << qPrintable(chosen);
    folder = names.takeFirst();
    EXPECT_EQ(folder, dir.path());
    // The order of the chosen files is not part of the check, so they are sorted before they are
    // compared.
    names.sort();
    EXPECT_EQ(names, kivotest::texts({u"a.txt", u"b 日本.txt"}));

    // One file of a multiple selection comes back as its path.
    answerFileDialog(seen, QStringLiteral("a.txt"));
    EXPECT_EQ(CommonModule::FileDialogShow(0, nullptr, dir.path(), 1, QString()), dir.filePath(QStringLiteral("a.txt")));
}

TEST(CommonFileDialog, OtherFiltersSaveAndCancel) {
    QTemporaryDir dir;
    // Made on disk because it is opened below; new.html is not made, since a save may name a file
    // that does not exist yet.
    touch(dir.filePath(QStringLiteral("list.csv")));
    Seen seen;
    answerFileDialog(seen, QStringLiteral("list.csv"));
    // The filter number counts from 1: 1 selected "All Files" in the test above, 3 selects the CSV
    // entry. The result is the plain path of one file.
    EXPECT_EQ(CommonModule::FileDialogShow(0, nullptr, dir.path(), 3, QStringLiteral("list.csv")),
              dir.filePath(QStringLiteral("list.csv")));
    EXPECT_EQ(seen.selectedFilter, u"CSV Files(*.csv) (*.csv)");
    EXPECT_EQ(seen.typed, u"list.csv");

    answerFileDialog(seen, QStringLiteral("new.html"));
    EXPECT_EQ(CommonModule::SaveDialogShow(nullptr, dir.path(), QStringLiteral("x.html")),
              dir.filePath(QStringLiteral("new.html")));
    EXPECT_EQ(seen.accept, QFileDialog::AcceptSave);
    EXPECT_EQ(seen.typed, u"x.html");

    // A cancel is an empty result, in every form.
    answerFileDialog(seen, QString());
    EXPECT_EQ(CommonModule::FileDialogShow(0, nullptr, dir.path(), 1, QString()), QString());
    answerFileDialog(seen, QString());
    EXPECT_EQ(CommonModule::FileDialogShow(1, nullptr, dir.path(), 2, QString()), QString());
    answerFileDialog(seen, QString());
    EXPECT_EQ(CommonModule::SaveDialogShow(nullptr, dir.path(), QString()), QString());

    // Without CancelError a cancel reports nothing and leaves the name.
    clsGetOpenFile plain;
    // Set beforehand, so that the check after the cancel can tell a kept name from an emptied one.
    plain.FileName = QStringLiteral("keep.txt");
    answerFileDialog(seen, QString());
    EXPECT_EQ(plain.ShowOpen(), 0);
    EXPECT_EQ(plain.FileName, u"keep.txt");
}

// Both tests use the same settings file on disk. It is removed before and after each one, or a
// font saved by the first would be found by the second.
class FontDialogTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(SettingsStore::SettingsFilePath(kAppOstrel)); }
    void TearDown() override { QFile::remove(SettingsStore::SettingsFilePath(kAppOstrel)); }
    // A missing key reads as "-", which tells "never saved" apart from a saved empty text.
    QString stored(const QString& key) {
        return SettingsStore::GetSetting(kAppOstrel, QStringLiteral("FontTestForm"), key, QStringLiteral("-"));
    }
};

TEST_F(FontDialogTest, ChoiceIsAppliedSavedAndRestored) {
    QWidget window;
    // The object name is the section the values are stored under; stored() and the second window
    // below rely on the same name.
    window.setObjectName(QStringLiteral("FontTestForm"));
    auto* edit = new QTextEdit(&window);
    edit->setPlainText(QStringLiteral("本文です"));
    // IPA Gothic has no bold face to pick; the effects are check boxes.
    QFont chosen(QStringLiteral("IPAGothic"), 15);
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    QString offered;
    // Runs inside FontDialogShow, while the locals it holds by reference are still alive. The
    // colour is read before it is changed, so offered is what the dialog proposed for an untouched
    // control.
    kivotest::OnNextModal([&](QWidget* modal) {
        auto* fonts = modal->findChild<QFontDialog*>(QStringLiteral("fontChooser"));
        auto* colours = modal->findChild<QComboBox*>(QStringLiteral("colorChooser"));
        ASSERT_NE(fonts, nullptr);
        ASSERT_NE(colours, nullptr);
        offered = colours->currentText();
        fonts->setCurrentFont(chosen);
        colours->setCurrentIndex(colours->findText(QStringLiteral("赤")));
        qobject_cast<QDialog*>(modal)->accept();
    });
    ASSERT_TRUE(CommonModule::FontDialogShow(&window, edit));
    EXPECT_EQ(offered, u"黒");
    EXPECT_EQ(edit->font().family(), u"IPAGothic");
    EXPECT_EQ(edit->font().pointSize(), 15);
    EXPECT_EQ(edit->textColor(), QColor(255, 0, 0));
    // The whole text is selected after the choice, so the colour covers the text already there.
    EXPECT_EQ(edit->textCursor().selectedText(), u"本文です");
    EXPECT_EQ(stored(kKeyFontName), u"IPAGothic");
    EXPECT_EQ(stored(kKeyFontSize), u"15");
    EXPECT_EQ(stored(kKeyFontBold), u"False");
    EXPECT_EQ(stored(kKeyFontItalic), u"False");
    EXPECT_EQ(stored(kKeyFontUnderline), u"True");
    EXPECT_EQ(stored(kKeyFontStrikethrough), u"True");
    // The colour is kept as one decimal number with red in the lowest byte: (255, 0, 0) gives 255,
    // where an RGB order with red on top would give 16711680.
    EXPECT_EQ(stored(kKeySelColor), u"255");

    // Another start of the program: a new control of that window.
    QWidget again;
    again.setObjectName(QStringLiteral("FontTestForm"));
    auto* other = new QTextEdit(&again);
    CommonModule::FontSettingLoad(&again, other);
    EXPECT_EQ(other->font().family(), u"IPAGothic");
    EXPECT_EQ(other->font().pointSize(), 15);
    EXPECT_FALSE(other->font().bold());
    EXPECT_TRUE(other->font().underline());
    EXPECT_TRUE(other->font().strikeOut());
    EXPECT_FALSE(other->font().italic());
    EXPECT_EQ(other->textColor(), QColor(255, 0, 0));
    // font() belongs to the control and currentFont() to the text at the cursor; both must carry
    // the size, or newly typed text would look different.
    EXPECT_EQ(other->currentFont().pointSize(), 15);

    // Values written by another version of the program: "True" in any case.
    SettingsStore::SaveSetting(kAppOstrel, QStringLiteral("FontTestForm"), kKeyFontBold, QStringLiteral("true"));
    CommonModule::FontSettingLoad(&again, other);
    EXPECT_TRUE(other->font().bold());
}

TEST_F(FontDialogTest, CancelChangesNothingAndBadValuesKeepTheControls) {
    QWidget window;
    window.setObjectName(QStringLiteral("FontTestForm"));
    auto* edit = new QTextEdit(&window);
    const QFont before = edit->font();
    kivotest::OnNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(CommonModule::FontDialogShow(&window, edit));
    EXPECT_EQ(edit->font(), before);
    // The cancel saved nothing, so the values written next are the only ones the load can find.
    EXPECT_EQ(stored(kKeyFontName), u"-");

    // One value of each kind that cannot be read: a size that is no number, a flag that is neither
    // true nor false, a colour given as a word. Each must leave its property of the control as it
    // was.
    for (const auto& [key, value] : {std::pair{kKeyFontSize, QStringLiteral("big")},
                                     std::pair{kKeyFontBold, QStringLiteral("perhaps")},
                                     std::pair{kKeySelColor, QStringLiteral("red")}})
        SettingsStore::SaveSetting(kAppOstrel, QStringLiteral("FontTestForm"), key, value);
    const QColor colour = edit->textColor();
    CommonModule::FontSettingLoad(&window, edit);
    EXPECT_EQ(edit->font().pointSize(), before.pointSize());
    EXPECT_EQ(edit->font().bold(), before.bold());
    EXPECT_EQ(edit->textColor(), colour);
}

}  // namespace

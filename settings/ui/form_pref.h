// The HTML-conversion preferences: a user's definition of which characters
// break the text into paragraphs and head the link table, edited in slots
// with a character picker. The user dialog's "HTML化定義" and the mail
// export call Edit.
#pragma once

#include "settings/html_pref/html_pref.h"

#include <QDialog>

#include <array>
#include <vector>

class HtmlChkDataForm;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The edited definition after 確定; empty after a cancel (shared with the
// opener, emptied at every start).
extern QString FormPrefResult;

class FormPref : public QDialog {
    Q_OBJECT
public:
    // Opens the editor on definition (empty: the default) with the mail
    // file that "ﾒｰﾙ" shows (empty: none); the edited definition, or empty
    // when cancelled.
    static QString Edit(const QString& definition, const QString& mailFile = {}, QWidget* parent = nullptr);

    explicit FormPref(QWidget* parent = nullptr);
    ~FormPref() override;

    // Start_Com: loads the definition into the controls.
    void start(const QString& definition, const QString& mailFile);
    // Puts a definition into the controls (start and 既定値).
    void load(const QString& definition);
    // The definition the controls give now.
    QString build() const;
    // A slot's check box was clicked / its label was clicked.
    void slotChecked(int group, int index);
    void openPicker(int group, int index);

    // Slots of the three groups: check box and label.
    std::array<std::vector<QCheckBox*>, 3> checks;
    std::array<std::vector<QLabel*>, 3> labels;
    QCheckBox* CheckFS = nullptr;
    QCheckBox* CheckCR = nullptr;
    QCheckBox* CheckURL = nullptr;
    QCheckBox* CheckChar = nullptr;
    QLineEdit* TextChar = nullptr;
    QPushButton* CommandPreset = nullptr;
    QPushButton* Mail_Com = nullptr;
    QPushButton* Exe_Com = nullptr;
    QPushButton* Exit_Com = nullptr;
    HtmlChkDataForm* picker = nullptr;

private:
    void showSlot(int group, int index, const HtmlPrefModule::HtmlPrefSlot& slot);
    void paintLabel(int group, int index, const QColor& colour);

    std::array<std::vector<HtmlPrefModule::HtmlPrefSlot>, 3> slots_;
    QString mailFile_;
};

// The character picker of the HTML-conversion preferences: 50 marker cells
// and nine special entries; one at most is selected. It is hidden, not
// closed, between uses, so its selection carries over.
#pragma once

#include "settings/html_pref/html_pref.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

class HtmlChkDataForm : public QDialog {
    Q_OBJECT
public:
    explicit HtmlChkDataForm(QWidget* parent = nullptr);
    ~HtmlChkDataForm() override;

    // StartCom: selects the entry whose character is the slot's current one
    // (the selection stays when none is), shows the picker modally and
    // returns the pick; an empty code when nothing was set.
    HtmlPrefModule::HtmlPickerEntry pick(const QString& current);

    // Clicking an entry (0..49 cells, 50..58 special entries).
    void select(int index);
    int selected() const { return selected_; }

    std::array<QLabel*, HtmlPrefModule::kPickerEntries> entries{};
    std::array<QPushButton*, 2> ExeCom{};

private:
    int selected_ = -1;
    bool set_ = false;
};

// The mail-client dialog "メーラー設定": shows a MailerForm's controls,
// hands it the typed texts and the clicks and closes when the form says so.
#pragma once

#include "entities/mailers/mailer_form.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class MailerDialog : public QDialog {
    Q_OBJECT
public:
    // The form is started by the caller; the dialog does not own it.
    explicit MailerDialog(MailerForm& form, QWidget* parent = nullptr);
    ~MailerDialog() override;

    // Shows the dialog modally; the form's result.
    int start();

    // The station's opener: message boxes, the caller's event sounds and
    // node counts; nothing is shown (result 0) where no display is.
    static MailerOpenLinks StationLinks(std::function<void(int)> eventSound, std::function<void()> countsRefresh);

    QComboBox* AliasText = nullptr;
    QLineEdit* DIRText = nullptr;
    QLineEdit* EXEText = nullptr;
    QComboBox* PetComb = nullptr;
    QCheckBox* PetModeCheck = nullptr;
    QPushButton* EXE_COM = nullptr;
    QPushButton* END_COM = nullptr;

protected:
    void reject() override;

private:
    void refresh();
    void take();

    MailerForm& form_;
};

// The friend-book import window "友達帳インポート": shows a PetInportForm's
// fields, hands it every user action and closes when the form says so.
#pragma once

#include "entities/users/pet_inport_form.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class PetInportDialog : public QDialog {
public:
    // The form is started by the caller; the dialog does not own it.
    explicit PetInportDialog(PetInportForm& form, QWidget* parent = nullptr);
    // Keeps the place.
    ~PetInportDialog() override;

    QComboBox* AcountSelCombo;
    QLabel* PetImage;
    QLabel* PetLabel;
    QLineEdit* PetHolderText;
    QPushButton* HolderCom;
    QPushButton* ExeCom[2] = {};

private:
    void refresh();

    PetInportForm& form_;
};

PetInportLinks PetInportDialogLinks();

// The address-book entry dialog "アドレス帳": shows an AddressForm's
// controls, hands it every user action and closes when the form says so.
#pragma once

#include "entities/addressbook/address_form.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>

class AddressDialog : public QDialog {
public:
    // The form is filled (Start) by the caller; the dialog does not own it.
    explicit AddressDialog(AddressForm& form, QWidget* parent = nullptr);

    QComboBox* AccComb;
    QComboBox* AliasComb;
    std::array<QPushButton*, 3> HolderCom{};
    std::array<QLabel*, 3> HolderINFO{};
    QLineEdit* Telephone;
    QPlainTextEdit* PostalText;
    QPushButton* ExeCom;
    QPushButton* CancelCom;

private:
    void refresh();
    void takeTexts();

    AddressForm& form_;
};

// The links that show the boxes of the entry dialog; the folder look-ups
// are the opener's.
AddressFormLinks AddressDialogLinks(AddressFormLinks folders);

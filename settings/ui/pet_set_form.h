// The desktop-pet settings window "気ままなペット設定"; the rules are
// PetSetDialog's.
#pragma once

#include "settings/pet/pet_set_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

class UpDownField;

class PetSetForm : public QDialog {
    Q_OBJECT
public:
    // Opens where it was last closed, and keeps that place when it goes.
    explicit PetSetForm(std::unique_ptr<PetSetDialog> dialog, QWidget* parent = nullptr);
    ~PetSetForm() override;

    PetSetDialog& rules() { return *dialog_; }
    void start();

    QCheckBox *PetUseChkBox, *PetCurChkBox, *PetFreeChkBox, *PetFlitChkBox;
    QListWidget* PetListView;
    UpDownField* PetSizeUpDown;
    QLineEdit* PetSizeText;
    QRadioButton* PetPosOpt[5] = {};
    QPushButton* EXE_Com[2];

private:
    void sync();
    std::unique_ptr<PetSetDialog> dialog_;
    bool syncing_ = false;
};

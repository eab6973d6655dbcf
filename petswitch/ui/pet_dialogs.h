// The pet switcher's dialogs: a pet's edit (register, change, delete), the
// move of a pet from another PostPet folder, the sharing settings and the
// version box. Their work is PexoForm's.
#pragma once

#include "petswitch/pexo_links.h"

#include <QDialog>

class ImageList;
class PexoForm;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Opens on a row: the row number goes into the hidden start button's text,
// which is then pressed (start()).
class PetEditDialog : public QDialog {
    Q_OBJECT
public:
    PetEditDialog(PexoForm& form, const ImageList& pictures, QWidget* parent = nullptr);
    void start(int row);
    int row() const { return row_; }

protected:
    void done(int result) override;

private:
    void startPressed();
    void kindChanged();
    void PetKindSelect(const QString& kind);

    PexoForm& form_;
    const ImageList& pictures_;
    QLineEdit* folderText_ = nullptr;
    QComboBox* kindCombo_ = nullptr;
    QLineEdit* nameText_ = nullptr;
    QLabel* image_ = nullptr;
    QPushButton* startButton_ = nullptr;
    int row_ = 0;
};

class IdouDialog : public QDialog {
    Q_OBJECT
public:
    explicit IdouDialog(QWidget* parent = nullptr);
    // Shows the dialog with the PostPet folder as both holders and the
    // friend book ticked; gives back what was chosen.
    MoveChoice pStart(const QString& postPetFolder);

protected:
    void done(int result) override;

private:
    void chooseSource();
    void decide();

    QLabel* newHolder_ = nullptr;
    QLabel* oldHolder_ = nullptr;
    QCheckBox* petCheck_ = nullptr;
    QCheckBox* holderCheck_ = nullptr;
    QString source_;
    bool ok_ = false;
};

class KyouyuuDialog : public QDialog {
    Q_OBJECT
public:
    KyouyuuDialog(PexoForm& form, QWidget* parent = nullptr);

protected:
    void done(int result) override;

private:
    void decide();

    PexoForm& form_;
    QCheckBox* friendCheck_ = nullptr;
    QCheckBox* holderCheck_ = nullptr;
};

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

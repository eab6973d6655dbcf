// The account dialog "アカウント情報": shows an AcountForm's controls, hands it
// every user action and closes when the form says so.
#pragma once

#include "entities/accounts/acount_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <array>

class AcountDialog : public QDialog {
    Q_OBJECT
public:
    // The form is filled (Start) by the caller; the dialog does not own it.
    explicit AcountDialog(AcountForm& form, QWidget* parent = nullptr);
    ~AcountDialog() override;

    // Shows the dialog modally; the form's result.
    int start();

    std::array<QComboBox*, 4> InComb{};  // SMTP, POP3, domain, user
    QLineEdit* Password = nullptr;       // the masked fifth field
    QComboBox* MasterCombo = nullptr;
    QLineEdit* NicText = nullptr;
    QLineEdit* AcountText = nullptr;
    QComboBox* NicCombo = nullptr;
    QLabel* Image1 = nullptr;
    std::array<QLineEdit*, 2> PortText{};
    std::array<QCheckBox*, 8> OptionBox{};
    QSpinBox* PBSTime = nullptr;
    QSpinBox* MailKeepDays = nullptr;
    QPushButton* ExeCom = nullptr;
    QPushButton* CancelCom = nullptr;
    QPushButton* MailCom = nullptr;
    QTimer* Waittimer = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void reject() override;

private:
    void Build();
    void Refresh();
    void AfterAction();

    AcountForm& form_;
    std::vector<QLabel*> pbsLabels_, keepLabels_;
    bool refreshing_ = false;
};

// The start-up's request for a first account: the dialog in new mode with
// every text empty; its result row (0 cancelled, and at once where no
// display shows the dialog). The event sounds are the caller's (the store
// plays them).
int AcountFormOpenNew(std::function<void(int)> eventSound);

// The account list's opener: the dialog for account aid ("0000" new) in
// mode, filled from the account table; the saved row, 0 when nothing was
// saved (and at once where no display shows the dialog).
int AcountFormOpen(int mode, const QString& aid, std::function<void(int)> eventSound);

// The user dialog "ユーザー": shows a UserForm's controls, hands it every user
// action and closes when the form says so.
#pragma once

#include "entities/users/user_form.h"
#include "entities/users/user_openers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <array>

class UserDialog : public QDialog {
    Q_OBJECT
public:
    // The form is started by the opener; the dialog does not own it.
    explicit UserDialog(UserForm& form, QWidget* parent = nullptr);
    ~UserDialog() override;

    // Shows the dialog modally; the form's result.
    int start();

    std::array<QComboBox*, 2> AccComb{}, AliasComb{};
    QComboBox* MasterComb = nullptr;
    QComboBox* MailerCombo = nullptr;
    std::array<QPushButton*, 3> HolderCom{};
    std::array<QLabel*, 3> HolderINFO{};
    std::array<QRadioButton*, 2> MailModeOpt{};
    QCheckBox* MLCheck = nullptr;
    QCheckBox* DelCheck = nullptr;
    QCheckBox* AutoHTMLCheck = nullptr;
    std::array<QLabel*, 2> Image1{}, PetLabel{};
    QPushButton* AcountCom = nullptr;
    QPushButton* AddressCom = nullptr;
    QPushButton* MailCom = nullptr;
    QPushButton* HTMLCom = nullptr;
    std::array<QPushButton*, 2> ExeCom{};
    QPushButton* RestCom = nullptr;
    QTimer* Waittimer = nullptr;
    QTimer* InputTimer = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void reject() override;

private:
    void Build();
    void Refresh();
    void AfterAction();

    UserForm& form_;
    bool refreshing_ = false;
};

// The station's user dialogs: message boxes, the account dialog and what the
// station lends (folders, sounds, the mails of a deleted user).
class UserDialogHost final : public UserFormHost {
public:
    explicit UserDialogHost(UserFormLinks services, std::function<void(int)> settingCount = {});
    UserFormLinks links() override;
    void show(UserForm& form) override;
    void beep() override;
    void settingCountSet(int kind) override;

private:
    UserFormLinks services_;
    std::function<void(int)> settingCount_;
};

// The group dialog: shows a GroupForm's lists, hands it every user action
// and closes when the form says so. The member frame stays where the
// layout puts it.
#pragma once

#include "entities/groups/group_form.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <array>

class GroupDialog : public QDialog {
public:
    // The form is filled (Start) by the caller; the dialog does not own it.
    explicit GroupDialog(GroupForm& form, QWidget* parent = nullptr);
    // Keeps the place and the search history.
    ~GroupDialog() override;

    QComboBox* GroupCombo;
    QComboBox* MailerCombo;
    std::array<QPushButton*, 3> HolderCom{};  // 1 and 2
    std::array<QLabel*, 3> HolderINFO{};
    std::array<QRadioButton*, 3> FindOpt{};
    QComboBox* FindCombo;
    QPushButton* SearchCom;
    QListWidget* UserList;
    std::array<QPushButton*, 2> MoveCom{};
    QListWidget* SelectedList;
    std::array<QPushButton*, 2> MOV3_Com{};
    QGroupBox* MemberFrame;
    QListWidget* GrpList;
    std::array<QPushButton*, 3> EXE_COM{};

private:
    void refresh();

    GroupForm& form_;
    bool refreshing_ = false;
};

GroupFormLinks GroupDialogLinks(GroupFormLinks folders);

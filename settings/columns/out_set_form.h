// The list-column chooser "表示データ設定画面": one row a column, an option
// for the key column and a check box for shown; modeless, on top. A thin
// view over OutSet.
#pragma once

#include "settings/columns/out_set.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWidget;

class OutSetForm : public QDialog {
    Q_OBJECT
public:
    explicit OutSetForm(OutSetLinks links, QWidget* parent = nullptr);
    ~OutSetForm() override;

    // The click of Start_Com: the rows of the kind's list; false (and the
    // form closes) for a kind the chooser does not take or a list without
    // columns.
    bool start(int kind);

    // The station's chooser on the mailbox window's lists: one at a time,
    // started again in the new kind when one is open.
    static void Open(int kind);
    // The chooser on a list the mailbox window keeps beside its main list
    // (the accounts' sub list): redraw applies the choice to that list.
    static void Open(int kind, std::function<void(int kind)> redraw);
    // The links to the list the mailbox window lends (MailListColumnSet).
    static OutSetLinks StationLinks();

    QLabel* TitleLabel = nullptr;
    std::vector<QRadioButton*> OutOpt;
    std::vector<QCheckBox*> OutChk;
    QPushButton* Exe_Com = nullptr;
    QPushButton* END_Com = nullptr;
    QPushButton* Start_Com = nullptr;

private:
    void buildRows();
    void refresh();
    void closeIfDone();

    OutSet rules_;
    QScrollArea* scroll_ = nullptr;
    QWidget* ContPic = nullptr;
    bool refreshing_ = false;
};

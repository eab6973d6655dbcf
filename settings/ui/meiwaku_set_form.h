// The spam lists window "迷惑メール設定"; the rules are MeiwakuSetDialog's.
#pragma once

#include "settings/spam/meiwaku_set_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <memory>

class MeiwakuSetForm : public QDialog {
    Q_OBJECT
public:
    // Opens where it was last closed, and keeps that place when it goes.
    explicit MeiwakuSetForm(std::unique_ptr<MeiwakuSetDialog> dialog, QWidget* parent = nullptr);
    ~MeiwakuSetForm() override;

    MeiwakuSetDialog& rules() { return *dialog_; }
    // Start_Com: the texts as the opener filled them, then the lists.
    void start(int mode);

    QLineEdit* MeiwakuText[2];
    QPushButton* Regist_Com[2];
    QListWidget* WorkList[2];
    QPushButton* Del_Com[2];
    QPushButton* Exe_Com[2];
    QLabel* Clabel[2];

private:
    void showList(int i);
    std::unique_ptr<MeiwakuSetDialog> dialog_;
    bool showing_ = false;
};

// The mail-check settings window "メールチェック設定": four tabs, each with
// its own 確定 and ｷｬﾝｾﾙ, and 終了 below. The rules are MailchkDialog's; the
// window passes every edit to it and shows its state again.
#pragma once

#include "settings/mailchk/mailchk_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include <memory>
#include <vector>

class QGridLayout;
class UpDownField;

class MailchkForm : public QDialog {
    Q_OBJECT
public:
    MailchkForm(std::unique_ptr<MailchkDialog> dialog, QWidget* parent = nullptr);
    ~MailchkForm() override;

    MailchkDialog& rules() { return *dialog_; }
    // Start_Com: fills the pages and shows the opener's page.
    void start(int tag);

    QTabWidget* SSTab1;
    QPushButton* Exe_Com[4];
    QPushButton* END_Com[4];
    QPushButton* Fine_Com;
    // Page 0.
    QWidget* ContPic;
    QCheckBox *PostAutoChk, *MailerChk[2], *VBChk, *PopUpChk, *GroupChk, *ViewOutChk, *UserChk;
    QPushButton *ServerSetCom, *PetSetCom;
    std::vector<QRadioButton*> OutOpt;
    std::vector<QCheckBox*> OutChk;
    // Page 1.
    QRadioButton* ChkOpt[2];
    QCheckBox *MailCheck0, *SendChkBox, *MeiWakuChkBox, *PartialChkBox;
    QSlider* Slider1;
    QLineEdit *TimeText0, *MeiWakuSizeText, *PartialSizeText;
    UpDownField* SliderUpDown;
    QPushButton* MeiWakuCom;
    QTimer* Timer1;
    // Page 2: rules 1 to 3, row 4.
    QCheckBox* MailCheck[4] = {};
    UpDownField* TimeUpDown[5] = {};
    QCheckBox *MailerDelCheck, *PackCheck;
    QRadioButton* MailChkOpt[2];
    // Page 3.
    QCheckBox* WavChk[2];
    QListWidget* WavNameList;
    QPushButton *WavFind, *WavDemo;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* page0();
    QWidget* page1();
    QWidget* page2();
    QWidget* page3();
    void rebuildRows();
    void rebuildWavList();
    void sync();
    void edited(const std::function<void()>& change);
    void finish();

    std::unique_ptr<MailchkDialog> dialog_;
    QGridLayout* rowGrid_ = nullptr;
    QList<QWidget*> intervalRow_, spamRow_, partialRow_;
    QList<QWidget*> dayRow_[5];
    bool syncing_ = false;
};

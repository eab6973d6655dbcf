// The chart's period lengths (days, weeks, months), edited modally.
#pragma once

#include <QDialog>

#include <array>

class UpDownField;
class QPushButton;

class ChartSetForm : public QDialog {
    Q_OBJECT
public:
    explicit ChartSetForm(QWidget* parent = nullptr);
    ~ChartSetForm() override;

    // The chart menu's "設定" calls this: shows the dialog modally; -1 when
    // new lengths were stored in ChartPeriods(), else 0.
    static qint16 Open(QWidget* parent = nullptr);

    // Fills the boxes from ChartPeriods(), shows the dialog and waits.
    qint16 mStart();
    // 確定: refuses a 0, else stores and closes with -1.
    void exeCom();

    std::array<UpDownField*, 3> Text1{};
    QPushButton* EXE_Com = nullptr;
    QPushButton* END_Com = nullptr;

private:
    qint16 result_ = 0;
};

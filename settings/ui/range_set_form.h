// The range dialog: one or two numbers counted back from today, each with
// the date it stands for. The mailbox window's "ﾒｰﾙ表示範囲(&A)" and
// "圧縮表示範囲(&P)" call AskMailRange and AskPackedMonths.
#pragma once

#include <QDialog>
#include <QList>

#include <array>

class QLabel;
class QPushButton;
class UpDownField;

struct RangeSetField {
    QString label;
    int initial = 0;
};

class RangeSetForm : public QDialog {
    Q_OBJECT
public:
    explicit RangeSetForm(QWidget* parent = nullptr);
    ~RangeSetForm() override;

    // The display range of the date folders: true when confirmed, start and
    // length then hold the new values.
    static bool AskMailRange(qint16& start, qint16& length, QWidget* parent = nullptr);
    // The months shown under 圧縮保存: true only when confirmed with a value
    // other than months, which then holds it.
    static bool AskPackedMonths(qint16& months, QWidget* parent = nullptr);
    // The opener's protocol: RangeSetResult 0, start, show modally; the
    // result (-1 confirmed), with RangeSetValues one value per field.
    static qint16 Open(const QList<RangeSetField>& fields, const QString& unit, QWidget* parent = nullptr);

    // Start_Com: labels, initial values and dates for one or two fields.
    void start(const QList<RangeSetField>& fields, const QString& unit);
    // The Change of Text1(index).
    void numberChanged(int index);

    std::array<QLabel*, 2> label1{};
    std::array<UpDownField*, 2> Text1{};
    std::array<QLabel*, 2> label2{};
    QPushButton* EXE_Com = nullptr;
    QPushButton* END_Com = nullptr;

private:
    void exeCom();

    QString unit_;
    int fieldCount_ = 0;
};

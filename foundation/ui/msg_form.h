// The station's own message box: a text, an icon in the caption, a row of
// buttons that each carry a value, a default button, an optional time-out.
// Callers set the options, then CStart shows the box.
#pragma once

#include "foundation/controls/msg_box_options.h"
#include "foundation/ui/msg_box_logic.h"

#include <QDialog>
#include <QList>
#include <QRect>
#include <QTimer>

#include <memory>
#include <optional>

class QPushButton;
class WrappedText;
class QKeyEvent;

class MsgForm : public QDialog, public MsgBoxOptions {
    Q_OBJECT
public:
    // owner: the window the box is centred on (none: the active window).
    explicit MsgForm(QWidget* owner = nullptr);
    ~MsgForm() override;

    void setOptions(const MsgBoxOptions& options) { static_cast<MsgBoxOptions&>(*this) = options; }

    // Shows the box. Modal: returns the chosen value, the default button's
    // value after the time-out, -1 when closed without a choice. Modeless
    // (mode 0): returns at once, with the value of its only button; such a
    // box must be made with new: it deletes itself when it closes.
    int CStart();

    // The result so far (-1 until a choice).
    int MsgResult() const { return result_; }
    const QList<QPushButton*>& MsgButtons() const { return msgButton_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_GotFocus();
    bool Form_KeyDown(const QKeyEvent* event);
    void MsgButton_Click(int index);
    void MsgTimeOut_Timer();
    void Form_Unload();

    void placeWindow();
    void finish(int value);
    QWidget* owner() const;

    QList<QPushButton*> msgButton_;
    QTimer msgTimeOut_;
    std::optional<MsgBoxLogic::TimeOutCount> remaining_;
    QRect messageRect_;
    QString shownText_;
    // A message too large for the screen, wrapped and cut to fit.
    std::unique_ptr<WrappedText> wrapped_;
    int result_ = -1;
    bool focusGiven_ = false;
    bool unloaded_ = false;
};

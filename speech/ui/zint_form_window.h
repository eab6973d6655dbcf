// The reader's window: a thin view over ZintForm. It stays minimised unless
// the user restores it; "詳細設定" off folds away its lower part.
#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class ZintForm;

class ZintFormWindow : public QWidget {
    Q_OBJECT
public:
    explicit ZintFormWindow(ZintForm& form, QWidget* parent = nullptr);

    // The window's place from its last run, then minimised.
    void placeMinimised();
    // The caption once the slot is held: the tag and the version.
    void showRegistered();
    // The height of the folded and the unfolded window.
    static constexpr int kFoldedHeight = 168;
    static constexpr int kFullHeight = 272;

signals:
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();

    ZintForm& form_;
    QLabel* label1_;
    QLabel* label3_;
    QScrollBar* position_;
    QScrollBar* scrolls_[3];
    QRadioButton* voices_[4];
    QCheckBox* checks_[3];
    QCheckBox* detail_;
    bool unloaded_ = false;
};

// The recipient picker's windows: a thin view over SendListform and the
// candidate window, both made on first use; and the one picker a composer
// process shares between its compose windows.
#pragma once

#include "composer/picker/send_list_form.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QListView;
class QListWidget;
class QPushButton;
class QToolButton;

namespace ComposeWindowUi {

// 候補選択: the candidates, the first preselected. The 1-based number
// chosen, -1 cancelled, 0 closed.
int ChooseCandidate(QWidget* parent, const QStringList& candidates);

class SendListModel;

class SendListWindow : public QDialog {
    Q_OBJECT
public:
    // shellClosing: the composer ends, so a close really closes.
    SendListWindow(ComposePicker::SendListform& form, std::function<bool()> shellClosing, QWidget* parent = nullptr);
    ~SendListWindow() override;

    // Shows the form's state; runs the picker modally until it hides.
    void refresh();
    void runModal();

    QListView* sendList() const { return sendList_; }
    QListWidget* selectedList(int i) const { return selected_[i]; }
    QFrame* memberFrame() const { return memberFrame_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void after();  // a button ran: show the result, hide when the form hid
    void search();
    void placeMemberFrame();

    ComposePicker::SendListform& form_;
    std::function<bool()> shellClosing_;
    QListView* sendList_ = nullptr;
    SendListModel* model_ = nullptr;
    int shownCount_ = -1;
    QListWidget* selected_[2] = {nullptr, nullptr};
    QListWidget* grpList_ = nullptr;
    QFrame* memberFrame_ = nullptr;
    QLabel* memberCaption_ = nullptr;
    QToolButton* memberImage_ = nullptr;
    QComboBox* findCombo_ = nullptr;
    QPushButton* searchCom_ = nullptr;
    QButtonGroup* findOpt_ = nullptr;
    int shownGeneration_ = -1;
    bool updating_ = false;
    QPoint dragStart_;
    QPoint frameStart_;
    bool dragging_ = false;
    bool framePlaced_ = false;
};

// The picker of a composer process: its rules load with the first compose
// window (or the first request), its window on the first request.
class RecipientPicker {
public:
    struct Links {
        std::function<ComposePicker::PickerFiles()> files;
        std::function<void(int state)> setState;
        std::function<bool()> shellClosing;
    };
    explicit RecipientPicker(Links links);
    ~RecipientPicker();

    // The rules load (the tables the compose windows read, the list); the
    // window waits for the first request.
    void load() { make(); }
    // SendListStart: the texts take the result.
    bool request(int target, int scope, QString& to, QString& cc, int mode);
    // The main program's lists changed: read again, keeping the selection.
    void restart();
    // The composer ends.
    void unload();

    ComposePicker::SendListform* form() const { return form_.get(); }
    SendListWindow* window() const { return window_; }

private:
    void make();

    Links links_;
    std::unique_ptr<ComposePicker::SendListform> form_;
    QPointer<SendListWindow> window_;
};

}  // namespace ComposeWindowUi

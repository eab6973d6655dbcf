// The pet switcher's window: the pets, PostPet's folder and the commands.
// The rules are PexoForm's; this is its view.
#pragma once

#include "foundation/tables/image_list.h"
#include "petswitch/pexo_form.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QListView;
class QPushButton;
class TableModel;

class PexoWindow : public QMainWindow {
    Q_OBJECT
public:
    // sendToMain: a line to the main program; endOrdered: whether the main
    // program's end came while a dialog was open.
    PexoWindow(std::function<bool(const QString&)> sendToMain, std::function<bool()> endOrdered,
               QWidget* parent = nullptr);
    ~PexoWindow() override;

    PexoForm& form() { return *form_; }
    // The start once the channel slot is held; false: the program ends (the
    // close has run).
    bool load();
    // A line from the main program.
    void lineArrived(const QString& line) { form_->lineArrived(line); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    PexoLinks links();
    void buildMenus();
    void showView(int mode);
    void selectRow(int row);
    void openEdit(int row);
    MoveChoice openMove(const QString& postPetFolder);
    void openShare();
    void openAbout();

    std::unique_ptr<PexoForm> form_;
    std::function<bool(const QString&)> sendToMain_;
    std::function<bool()> endOrdered_;
    ImageList largeImages_;
    ImageList smallImages_;
    TableModel* model_ = nullptr;
    QListView* petView_ = nullptr;
    QLabel* holderLabel_ = nullptr;
    QPushButton* newButton_ = nullptr;
    QAction* viewLarge_ = nullptr;
    QAction* viewList_ = nullptr;
    QAction* newAction_ = nullptr;
    bool unloaded_ = false;
};

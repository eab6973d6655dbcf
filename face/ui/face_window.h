// The emoticon picker's window: the upper toolbar (open, search, copy,
// font size, view), the face list and the lower toolbar (face and reading
// boxes, register, delete), with the paste target above it. The rules are
// FaceForm's; this is its view, joined to the channel of slot 6.
#pragma once

#include "face/face_form.h"
#include "face/ui/face_paste.h"

#include <QMainWindow>

#include <memory>

class CompanionLink;
class QActionGroup;
class QComboBox;
class QLineEdit;
class QMenu;
class QTreeView;
class TableModel;
class TargetWindow;

class FaceWindow : public QMainWindow {
    Q_OBJECT
public:
    FaceWindow(CompanionLink& link, const QString& programFolder, QWidget* parent = nullptr);
    ~FaceWindow() override;

    FaceForm& form() { return *form_; }
    TargetWindow* target() const { return target_; }

    // The start up to the list shown: place, settings, toolbars, face file.
    void load();
    // After slot 6 is ours: the caption, then the target placed above the
    // window and shown.
    void showRegistered();
    // The paste with the face box's text.
    void FacePasteExe(bool restore);
    // Asked for by the family (its start, a click on the target): in front,
    // above the always-on-top pop-up too, until another window is chosen.
    void comeForward();

signals:
    // The window has closed (its closing steps have run).
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FaceForm::Ports ports();
    void buildToolbars();
    void showForm();
    void showSelection();
    void fitColumns();
    void listClicked();
    void lineArrived(const QString& line);
    QIcon picture(const QString& key) const;

    CompanionLink& link_;
    std::unique_ptr<FaceForm> form_;
    FacePaste paste_;
    QList<QPair<QString, QString>> pictures_;
    TableModel* model_ = nullptr;
    QTreeView* listView_ = nullptr;
    QComboBox* findCombo_ = nullptr;
    QComboBox* fontCombo_ = nullptr;
    QLineEdit* faceBox_ = nullptr;
    QLineEdit* readingBox_ = nullptr;
    QAction* listAction_ = nullptr;
    QAction* detailAction_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    TargetWindow* target_ = nullptr;
    int fittedFontSize_ = 0;
    int fittedRows_ = -1;
    bool unloaded_ = false;
};

// The version tool's only window: the list of files and versions, the
// download button and OK. The rules are FrmFileVerInfo's; this is its view.
#pragma once

#include "version/frm_file_ver_info.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

class VerInfoWindow : public QDialog {
    Q_OBJECT
public:
    explicit VerInfoWindow(const QString& folder, QWidget* parent = nullptr);

    FrmFileVerInfo& form() { return form_; }
    // Places the window where it last stood and fills the list.
    void load();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void showForm();
    FrmFileVerInfo::Ports ports();

    FrmFileVerInfo form_;
    QTreeWidget* verList_ = nullptr;
    QPushButton* getNewVerCom_ = nullptr;
    QPushButton* okCom_ = nullptr;
    bool unloaded_ = false;
};

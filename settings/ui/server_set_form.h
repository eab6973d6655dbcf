// The local server ports window "Server設定"; the rules are ServerSetDialog's.
#pragma once

#include "settings/ports/server_set_dialog.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

class ServerSetForm : public QDialog {
    Q_OBJECT
public:
    // Opens where it was last closed, and keeps that place when it goes.
    explicit ServerSetForm(std::unique_ptr<ServerSetDialog> dialog, QWidget* parent = nullptr);
    ~ServerSetForm() override;

    ServerSetDialog& rules() { return *dialog_; }
    void start(int mode);

    QLineEdit* PortText[2];
    QPushButton* Exe_Com;
    QPushButton* End_Com;

private:
    void show_();
    std::unique_ptr<ServerSetDialog> dialog_;
};

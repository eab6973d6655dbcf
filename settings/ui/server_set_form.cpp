/*
 * Shows the two port texts held by the rules object and passes each edit straight back to it.
 * start() has the rules prepare the texts and enabled states, show_() copies them into the fields,
 * and the confirm button closes the dialog only when the rules accept. The state lives in the
 * rules; the fields mirror it.
 */
#include "settings/ui/server_set_form.h"

#include "foundation/ui/form_place.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

ServerSetForm::ServerSetForm(std::unique_ptr<ServerSetDialog> dialog, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      dialog_(std::move(dialog)) {
    setWindowTitle(QStringLiteral("Server設定"));
    setObjectName(QStringLiteral("ServerSetForm"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("ﾌﾟﾛﾄｺﾙ"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("ﾎﾟｰﾄ番号"), this), 0, 1);
    const QString names[2] = {QStringLiteral("SMTP"), QStringLiteral("POP3")};
    const QString tips[2] = {
        QStringLiteral("SMTPのﾎﾟｰﾄ番号を設定します（VB2002などとﾎﾟｰﾄが重なったと時に変更します）"),
        QStringLiteral("POPO3のﾎﾟｰﾄ番号を設定します（VB2002などとﾎﾟｰﾄが重なったと時に変更します）")};
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(new QLabel(names[i], this), i + 1, 0);
        PortText[i] = new QLineEdit(this);
        PortText[i]->setToolTip(tips[i]);
        grid->addWidget(PortText[i], i + 1, 1);
        // Runs at each change, so the rules already hold the typed text when confirm() is asked.
        // Index 0 is SMTP and 1 is POP3, as in names and tips.
        connect(PortText[i], &QLineEdit::textChanged, this, [this, i](const QString& t) { dialog_->portText[i] = t; });
    }
    auto* buttons = new QHBoxLayout;
    Exe_Com = new QPushButton(QStringLiteral("確定"), this);
    Exe_Com->setToolTip(QStringLiteral("設定は次回起動時から有効になります"));
    End_Com = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    buttons->addStretch();
    buttons->addWidget(Exe_Com);
    buttons->addWidget(End_Com);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(Exe_Com, &QPushButton::clicked, this, [this] {
        if (dialog_->confirm()) {
            accept();
            return;
        }
        // Refused: the dialog stays open and whatever the rules now hold replaces the fields'
        // contents.
        show_();
    });
    connect(End_Com, &QPushButton::clicked, this, &QDialog::reject);
    BaseModule::FormPlaceLoad(this, 0, 0);
}

ServerSetForm::~ServerSetForm() { BaseModule::FormPlaceSave(this); }

void ServerSetForm::start(int mode) {
    dialog_->start(mode);
    show_();
}

void ServerSetForm::show_() {
    for (int i = 0; i < 2; ++i) {
        // Without the block, setText() would fire textChanged and the handler would assign to the
        // very string being shown.
        const QSignalBlocker quiet(PortText[i]);
        PortText[i]->setText(dialog_->portText[i]);
        PortText[i]->setEnabled(dialog_->portEnabled[i]);
    }
}

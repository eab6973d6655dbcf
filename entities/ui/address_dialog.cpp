/*
 * Builds the address-book entry window and moves values between its fields and the AddressForm
 * that holds the state. Typed text stays in the widgets until takeTexts copies it into the form,
 * and refresh copies the form's values, captions and enabled flags back. A slot that ends in
 * refresh therefore has to call takeTexts first. Saving hands the texts over and closes the window
 * only when the form has set closed.
 */
#include "entities/ui/address_dialog.h"

#include "entities/ui/entity_dialog_boxes.h"

#include <QFormLayout>
#include <QHBoxLayout>

AddressDialog::AddressDialog(AddressForm& form, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      form_(form) {
    setObjectName(QStringLiteral("AddressForm"));
    auto* layout = new QFormLayout(this);
    AccComb = new QComboBox(this);
    AccComb->setEditable(true);
    AccComb->setToolTip(QStringLiteral("友達のメールアドレスを入力してください。"));
    AccComb->setMinimumWidth(280);
    layout->addRow(QStringLiteral("友達のｱｶｳﾝﾄ"), AccComb);
    AliasComb = new QComboBox(this);
    AliasComb->setEditable(true);
    AliasComb->setToolTip(QStringLiteral("友達のニックネームを入力してください。"));
    layout->addRow(QStringLiteral("ﾆｯｸﾈｰﾑ"), AliasComb);
    const char* const holderNames[3] = {"受信ﾒｰﾙ保管", "送信ﾒｰﾙ保管", "ﾕｰｻﾞ表示"};
    const char* const holderTips[3] = {"受信メールを保管するホルダーを選択してください。",
                                       "送信メールを保管するホルダーを選択してください。",
                                       "ﾕｰｻﾞｰ表示をするホルダーを選択してください。"};
    // Index k stands for the same folder in HolderCom, HolderINFO and form_.holders: 0 for
    // received mail, 1 for sent mail, 2 for the user display.
    for (int k = 0; k < 3; ++k) {
        auto* row = new QHBoxLayout;
        HolderCom[static_cast<size_t>(k)] = new QPushButton(QStringLiteral("..."), this);
        HolderCom[static_cast<size_t>(k)]->setToolTip(QString::fromUtf8(holderTips[k]));
        HolderINFO[static_cast<size_t>(k)] = new QLabel(this);
        row->addWidget(HolderCom[static_cast<size_t>(k)]);
        row->addWidget(HolderINFO[static_cast<size_t>(k)], 1);
        layout->addRow(QString::fromUtf8(holderNames[k]), row);
        connect(HolderCom[static_cast<size_t>(k)], &QPushButton::clicked, this, [this, k] {
            // The refresh below overwrites every field with the form's copy, so text typed so far
            // would be lost without this step.
            takeTexts();
            form_.ChooseFolder(k);
            refresh();
        });
    }
    Telephone = new QLineEdit(this);
    layout->addRow(QStringLiteral("電話番号"), Telephone);
    PostalText = new QPlainTextEdit(this);
    PostalText->setFixedHeight(64);
    layout->addRow(QStringLiteral("住所"), PostalText);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ExeCom = new QPushButton(this);
    CancelCom = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(ExeCom);
    buttons->addWidget(CancelCom);
    layout->addRow(buttons);

    connect(ExeCom, &QPushButton::clicked, this, [this] {
        takeTexts();
        form_.Save();
        // If the form is not closed after Save, the window stays open with the typed text
        // untouched, because no refresh runs here.
        if (form_.closed) accept();
    });
    connect(CancelCom, &QPushButton::clicked, this, [this] {
        form_.Cancel();
        reject();
    });
    refresh();
}

void AddressDialog::takeTexts() {
    form_.address.text = AccComb->currentText();
    form_.nickname.text = AliasComb->currentText();
    form_.telephone.text = Telephone->text();
    // The box keeps lines apart by LF; the form stores them apart by CR.
    form_.postal.text = PostalText->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void AddressDialog::refresh() {
    setWindowTitle(form_.caption);
    // An editable combo box takes the first item added to an empty list as its text, so clearing
    // it and adding one item shows the form's address.
    AccComb->clear();
    AccComb->addItem(form_.address.text);
    AccComb->setEnabled(form_.address.enabled);
    AliasComb->clear();
    AliasComb->addItem(form_.nickname.text);
    AliasComb->setEnabled(form_.nickname.enabled);
    for (size_t k = 0; k < 3; ++k) {
        HolderINFO[k]->setText(form_.holders[k].caption);
        HolderCom[k]->setEnabled(form_.holders[k].enabled);
    }
    Telephone->setText(form_.telephone.text);
    Telephone->setEnabled(form_.telephone.enabled);
    // Reverses the line ends that takeTexts writes: each CR LF pair in the form becomes one LF in
    // the box.
    PostalText->setPlainText(QString(form_.postal.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    PostalText->setEnabled(form_.postal.enabled);
    ExeCom->setText(form_.exeCaption);
}

// Takes the caller's links by value, fills in the two question boxes and leaves the remaining
// links as they came.
AddressFormLinks AddressDialogLinks(AddressFormLinks folders) {
    folders.askButtons = EntityDialogBoxes::AskButtons;
    folders.askYesNo = EntityDialogBoxes::AskYesNo;
    return folders;
}

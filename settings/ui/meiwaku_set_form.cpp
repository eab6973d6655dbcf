/*
 * Runs two parallel lists side by side, index 0 for titles and index 1 for sender addresses. The
 * entries live in the dialog object; each click or edit here becomes a call or a write on it, and
 * showList then rebuilds the widget from what the dialog holds. The constructor only builds and
 * connects, so start must be called before the window has its texts and entries.
 */
#include "settings/ui/meiwaku_set_form.h"

#include "foundation/ui/form_place.h"

#include <QGridLayout>
#include <QHBoxLayout>

MeiwakuSetForm::MeiwakuSetForm(std::unique_ptr<MeiwakuSetDialog> dialog, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      dialog_(std::move(dialog)) {
    setWindowTitle(QStringLiteral("迷惑メール設定"));
    setObjectName(QStringLiteral("MeiwakuSetForm"));
    auto* grid = new QGridLayout(this);
    const QString labels[2] = {QStringLiteral("タイトル："), QStringLiteral("FROM：")};
    const QString registTips[2] = {QStringLiteral("迷惑ﾒｰﾙのﾀｲﾄﾙを登録します"), QStringLiteral("迷惑ﾒｰﾙのﾒﾙｱﾄﾞを登録します")};
    const QString deleteTips[2] = {QStringLiteral("迷惑ﾒｰﾙから指定のﾀｲﾄﾙを削除します"),
                                   QStringLiteral("迷惑ﾒｰﾙから指定のﾒﾙｱﾄﾞﾙを削除します")};
    for (int i = 0; i < 2; ++i) {
        // Each side takes three grid columns, so side 1 starts at column 3: label in 3, field in
        // 4, button in 5, with its list spanning 3 to 5.
        const int column = i * 3;
        grid->addWidget(new QLabel(labels[i], this), 0, column);
        MeiwakuText[i] = new QLineEdit(this);
        grid->addWidget(MeiwakuText[i], 0, column + 1);
        Regist_Com[i] = new QPushButton(QStringLiteral("登録"), this);
        Regist_Com[i]->setToolTip(registTips[i]);
        grid->addWidget(Regist_Com[i], 0, column + 2);
        WorkList[i] = new QListWidget(this);
        WorkList[i]->setMinimumSize(240, 200);
        grid->addWidget(WorkList[i], 1, column, 1, 3);
        Del_Com[i] = new QPushButton(QStringLiteral("削除"), this);
        Del_Com[i]->setToolTip(deleteTips[i]);
        grid->addWidget(Del_Com[i], 2, column + 2);
        connect(MeiwakuText[i], &QLineEdit::textChanged, this, [this, i](const QString& t) { dialog_->lists[i].text = t; });
        connect(Regist_Com[i], &QPushButton::clicked, this, [this, i] {
            dialog_->regist(i);
            showList(i);
        });
        connect(Del_Com[i], &QPushButton::clicked, this, [this, i] {
            dialog_->remove(i);
            showList(i);
        });
        // The signal also fires when code sets an item's flags or check state, so showing_ keeps
        // showList's own work from being recorded as a user's tick. The row serves as the entry
        // index, which holds because showList adds the items in entry order.
        connect(WorkList[i], &QListWidget::itemChanged, this, [this, i](QListWidgetItem* item) {
            if (!showing_) dialog_->check(i, WorkList[i]->row(item), item->checkState() == Qt::Checked);
        });
        connect(WorkList[i], &QListWidget::currentRowChanged, this, [this, i](int row) {
            if (!showing_) dialog_->lists[i].selected = row;
        });
    }
    Clabel[0] = new QLabel(QStringLiteral("注意）リストにチェックマークを設定すると、"), this);
    Clabel[1] = new QLabel(QStringLiteral("　　　自動でサーバーからメールを削除します。"), this);
    grid->addWidget(Clabel[0], 3, 0, 1, 4);
    grid->addWidget(Clabel[1], 4, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    Exe_Com[0] = new QPushButton(QStringLiteral("実行"), this);
    Exe_Com[1] = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    buttons->addStretch();
    buttons->addWidget(Exe_Com[0]);
    buttons->addWidget(Exe_Com[1]);
    grid->addLayout(buttons, 5, 0, 1, 6);
    connect(Exe_Com[0], &QPushButton::clicked, this, [this] {
        dialog_->execute();
        accept();
    });
    connect(Exe_Com[1], &QPushButton::clicked, this, [this] {
        dialog_->cancel();
        reject();
    });
    BaseModule::FormPlaceLoad(this, 0, 0);
}

MeiwakuSetForm::~MeiwakuSetForm() { BaseModule::FormPlaceSave(this); }

void MeiwakuSetForm::start(int mode) {
    // Setting a text runs the textChanged handler, which writes the same string back. The lists
    // are drawn only after the dialog's own start, so that they show the entries it leaves.
    for (int i = 0; i < 2; ++i) MeiwakuText[i]->setText(dialog_->lists[i].text);
    dialog_->start(mode);
    showList(0);
    showList(1);
}

void MeiwakuSetForm::showList(int i) {
    // Must be set before clear(): emptying the widget changes the current row, and the handler
    // would overwrite selected, which is still needed below because list is a reference and no
    // copy.
    showing_ = true;
    const MeiwakuSetDialog::List& list = dialog_->lists[i];
    WorkList[i]->clear();
    for (const auto& entry : list.entries) {
        auto* item = new QListWidgetItem(entry.text, WorkList[i]);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
    }
    // A selected of -1 leaves no row current.
    WorkList[i]->setCurrentRow(list.selected);
    showing_ = false;
}

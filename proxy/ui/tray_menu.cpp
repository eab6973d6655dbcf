/*
 * Builds the tray pop-up once, in the constructor, and turns a chosen entry into a call of the
 * matching std::function member. Entries of a group share one object name and one callback, and
 * the index captured at creation tells them apart. The callbacks are read when an entry is
 * triggered, so the owner may set or replace them after construction, and an unset one is skipped.
 */
#include "proxy/ui/tray_menu.h"

#include "foundation/tables/table_registry.h"
#include "proxy/notice/new_mail_notify.h"

#include <QAction>

namespace {


// The menu owns the new action and is also the context of the connection, so the handler cannot
// run once the menu is gone.
template <typename F>
QAction* Item(QMenu* menu, const char* name, const QString& text, F handler) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromUtf8(name));
    QObject::connect(a, &QAction::triggered, menu, handler);
    return a;
}

}  // namespace

TrayMenu::TrayMenu(QWidget* parent) : QMenu(QStringLiteral("設定"), parent) {
    setObjectName(QStringLiteral("M_S"));
    const QString mainTexts[2] = {QStringLiteral("本体表示(&A)"), QStringLiteral("本体非表示(&U)")};
    for (int i = 0; i < 2; ++i) {
        M_S_Main[i] = Item(this, "M_S_Main", mainTexts[i], [this, i] {
            if (onMain) onMain(i);
        });
        // Hidden at the start, as is the separator below; nothing in this class shows them again,
        // so that is up to the user of the public members.
        M_S_Main[i]->setVisible(false);
    }
    M_S_L1 = addSeparator();
    M_S_L1->setObjectName(QStringLiteral("M_S_L1"));
    M_S_L1->setVisible(false);
    const QString detailTexts[2] = {QStringLiteral("詳細表示(&D)"), QStringLiteral("詳細非表示(&H)")};
    for (int i = 0; i < 2; ++i)
        M_S_Detail[i] = Item(this, "M_S_Detail", detailTexts[i], [this, i] {
            if (onDetail) onDetail(i);
        });
    M_S_Log = Item(this, "M_S_Log", QStringLiteral("通信ログ表示(&L)"), [this] {
        if (onLog) onLog();
    });
    addSeparator();
    M_S_Popup = addMenu(QStringLiteral("簡易表示(&K)"));
    M_S_Popup->setObjectName(QStringLiteral("M_S_Popup"));
    const QString popupTexts[4] = {QStringLiteral("受信ﾒｰﾙ表示"), QStringLiteral("受信済ﾒｰﾙ表示"),
                                   QStringLiteral("送信ﾒｰﾙ表示"), QStringLiteral("送信済ﾒｰﾙ表示")};
    for (int i = 0; i < 4; ++i)
        M_S_Popup_Sub[i] = Item(M_S_Popup, "M_S_Popup_Sub", popupTexts[i], [this, i] {
            if (onPopupSub) onPopupSub(i);
        });
    // aboutToShow comes before the submenu is drawn, so the states are fresh at each opening.
    connect(M_S_Popup, &QMenu::aboutToShow, this, [this] { PopupOpening(); });
    addSeparator();
    const QString mailTexts[3] = {QStringLiteral("ﾒｰﾙ受信(&R)"), QStringLiteral("ﾒｰﾙ送信(&S)"),
                                  QStringLiteral("ﾒｰﾙ新規作成(&N)")};
    for (int i = 0; i < 3; ++i)
        M_S_Mail[i] = Item(this, "M_S_Mail", mailTexts[i], [this, i] {
            if (onMail) onMail(i);
        });
    addSeparator();
    M_S_Set = Item(this, "M_S_Set", QStringLiteral("ﾒｰﾙ環境設定(&W)"), [this] {
        if (onSet) onSet();
    });
    addSeparator();
    M_S_End = Item(this, "M_S_End", QStringLiteral("終了(&X)"), [this] {
        if (onEnd) onEnd();
    });
}

void TrayMenu::PopupOpening() {
    for (int box = 0; box < 4; ++box) M_S_Popup_Sub[box]->setEnabled(NewMailNotice::BoxRowCount(box) > 0);
    // Has to follow the loop, which would overwrite it: with box 0 empty and two spam rows, entry
    // 0 still ends up enabled.
    if (NewMailNotice::BoxRowCount(MailBoxes::kSpam) > 0) M_S_Popup_Sub[0]->setEnabled(true);
}

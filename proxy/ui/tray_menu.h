// The tray menu "M_S" ("設定"): shown only as a pop-up from the tray icon.
#pragma once

#include <QMenu>

#include <functional>

class QAction;

class TrayMenu : public QMenu {
    Q_OBJECT
public:
    explicit TrayMenu(QWidget* parent = nullptr);

    QAction* M_S_Main[2];
    QAction* M_S_L1;
    QAction* M_S_Detail[2];
    // Opens the log window while no other window offers it.
    QAction* M_S_Log;
    QMenu* M_S_Popup;
    QAction* M_S_Popup_Sub[4];
    QAction* M_S_Mail[3];
    QAction* M_S_Set;
    QAction* M_S_End;

    // Opening "簡易表示": a box's item is enabled when its table has rows.
    void PopupOpening();

    std::function<void(int index)> onMain;
    std::function<void(int index)> onDetail;
    std::function<void(int box)> onPopupSub;
    std::function<void(int index)> onMail;
    std::function<void()> onLog;
    std::function<void()> onSet;
    std::function<void()> onEnd;
};

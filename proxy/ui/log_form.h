// The communication log window "通信ログ": every line live, or a snapshot
// filtered by source (the main program, the local POP3 or SMTP server, one
// account). Closing it only hides it. Lines show whole, on one row each: a
// line break inside a line shows as a mark.
#pragma once

#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <QVector>

#include <functional>

class CommLogList;
class QAction;

// The filter values of the log window.
namespace LogFilter {
constexpr int kAll = -2;
constexpr int kOwn = -1;
constexpr int kLocalPop3 = -3;
constexpr int kLocalSmtp = -4;
}  // namespace LogFilter

class LogForm : public QMainWindow {
    Q_OBJECT
public:
    // checkAccounts gives the ids the receive run checks, four characters
    // each; logButtonsRelease lets the toolbars show their log buttons up.
    LogForm(CommLogList& list, std::function<QString()> checkAccounts,
            std::function<void()> logButtonsRelease, QWidget* parent = nullptr);
    ~LogForm() override;

    QListWidget* ComLogList;
    QListWidget* KindLogList;
    QAction* M_F_ReMenu;
    QAction* M_F_END;
    QAction* M_L_ALL;
    QAction* M_L_IN;
    QAction* M_L_POP3;
    QAction* M_L_SMTP;
    QVector<QAction*> M_L_Acount;
    QAction* M_L_CLIPCOPY;

    void Make_LogMenu();
    void MakeLogList(int filter);
    void MeViewDisable();
    void Menu_chkSet(QAction* item, int filter, const QString& tag);

    int currentFilter() const { return filter_; }
    QString currentTag() const { return filterTag_; }
    // The lines of the list now shown.
    QStringList shownLines() const;
    void CopyToClipboard();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void appendLine(int index);
    // Brings the last line of the full list into sight while it is shown.
    void followLastLine();

    CommLogList& list_;
    std::function<QString()> checkAccounts_;
    std::function<void()> logButtonsRelease_;
    QMenu* logMenu_ = nullptr;
    QAction* accountSeparator_ = nullptr;
    QAction* checked_ = nullptr;
    int filter_ = LogFilter::kAll;
    QString filterTag_ = QStringLiteral("-2");
    QTimer follow_;
};

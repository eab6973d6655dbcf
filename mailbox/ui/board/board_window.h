// The family's message board: a browser window of the station that shows the
// address of "dengon.ini" and keeps its place in section "ieobject". One
// window; a second open navigates it again.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QStatusBar;
class QWebEngineView;

class BoardWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the board at address (the dial-up check agreed); where the
    // browser engine cannot start (root with its sandbox on), the desktop's
    // browser shows it. The window, or null then.
    static BoardWindow* BoardOpen(const QString& address);
    // The open board, null when none.
    static BoardWindow* Current();
    // Closes the board (the mailbox window's end).
    static void BoardQuit();

    QWebEngineView* view() const { return view_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    BoardWindow();
    void navigate(const QString& address);

    QWebEngineView* view_ = nullptr;
    QStatusBar* status_ = nullptr;
};

/*
 * Shows a web address in a single window that deletes itself when closed and stores its place.
 * Opening checks the address, then either passes it to the desktop or creates or reuses the
 * window. The shared QPointer turns null once the window is deleted, so a later open builds a new
 * one.
 */
#include "mailbox/ui/board/board_window.h"

#include "mailbox/board/board_place.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <unistd.h>

namespace {

QPointer<BoardWindow> g_board;

QRect WorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// The engine refuses to start as root with its sandbox on and ends the
// program; the station never turns the sandbox off.
bool EngineCanStart() { return ::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"); }

}  // namespace

BoardWindow::BoardWindow() {
    setObjectName(QStringLiteral("ieobject"));
    setWindowTitle(QStringLiteral("伝言板"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_ = new QWebEngineView(this);
    status_ = new QStatusBar(this);
    layout->addWidget(view_, 1);
    layout->addWidget(status_);
    connect(view_->page(), &QWebEnginePage::linkHovered, status_,
            [this](const QString& url) { status_->showMessage(url); });
    connect(view_, &QWebEngineView::loadProgress, status_, [this](int percent) {
        if (percent < 100) status_->showMessage(QStringLiteral("%1%").arg(percent));
        else status_->clearMessage();
    });
    resize(640, 480);
    // The resize comes first because the current geometry is handed to the load along with the
    // work area.
    setGeometry(BoardPlace::BoardPlaceLoad(WorkArea(), geometry()));
}

BoardWindow* BoardWindow::BoardOpen(const QString& address) {
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    // fromUserInput completes a bare host name to an http address; other schemes, such as file,
    // are refused here.
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) return nullptr;
    if (!EngineCanStart()) {
        QDesktopServices::openUrl(url);
        // Null therefore has two meanings for the caller: address refused, or shown by the desktop
        // instead.
        return nullptr;
    }
    if (!g_board) g_board = new BoardWindow;
    g_board->navigate(url.toString());
    g_board->show();
    g_board->raise();
    return g_board;
}

BoardWindow* BoardWindow::Current() { return g_board; }

void BoardWindow::BoardQuit() {
    // Going through close() runs closeEvent, so the place is saved on this path too.
    if (g_board) g_board->close();
}

void BoardWindow::navigate(const QString& address) { view_->setUrl(QUrl(address)); }

void BoardWindow::closeEvent(QCloseEvent* event) {
    BoardPlace::BoardPlaceSave(WorkArea(), geometry());
    QWidget::closeEvent(event);
}

// The message board's window against a board served on loopback: it shows
// the page, a second open navigates the same window, and its place is kept
// for the next one.
#include "mailbox/ui/board/board_window.h"
#include "platform/event_wait.h"
#include "tests/support/web_engine_test_env.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEngineView>

namespace {

// An upper limit for a page title to arrive, not a fixed delay: the waits are on a condition.
constexpr int kBoardWaitMs = 60000;

// Answers every request with a page titled by its path.
class BoardServer {
public:
    // Port 0 lets the system pick a free port, which address() reads back, so no fixed port has to
    // be free on the machine.
    BoardServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so the queue is drained until
            // it yields null.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    // The path is the second word of the request line: "GET /first HTTP/1.1" gives
                    // "/first", and the title becomes "board/first".
                    const QByteArray path = request.split(' ').value(1);
                    ++requests;
                    const QByteArray body = "<html><head><title>board" + path + "</title></head><body>ok</body></html>";
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closes only after the pending bytes are written, so the reply still goes out
                    // whole.
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString address(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QString::fromLatin1(path));
    }
    int requests = 0;

private:
    QTcpServer server_;
};

class BoardWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kivotest::WebEngineTestEnvironment(); }
    void SetUp() override { settings_.set(settingsDir_.path() + u'/'); }
    // Waits until no current window remains, so a window from one test is not reused by the next.
    void TearDown() override {
        BoardWindow::BoardQuit();
        EventWait::until([] { return BoardWindow::Current() == nullptr; }, 5000);
    }

    QTemporaryDir settingsDir_;
    // Declared after settingsDir_, so it is destroyed first, while the folder still exists.
    kivotest::ScopedEnvironment settings_{"KIVO_SETTINGS_DIR"};
};

TEST_F(BoardWindowTest, ShowsTheBoardAndKeepsItsPlace) {
    BoardServer server;
    BoardWindow* board = BoardWindow::BoardOpen(server.address("/first"));
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isVisible());
    EXPECT_TRUE(EventWait::until([&] { return board->view()->title() == u"board/first"; }, kBoardWaitMs))
        << board->view()->title().toStdString();

    // A second open navigates the window that is there.
    EXPECT_EQ(BoardWindow::BoardOpen(server.address("/second")), board);
    EXPECT_TRUE(EventWait::until([&] { return board->view()->title() == u"board/second"; }, kBoardWaitMs));

    board->setGeometry(120, 90, 520, 400);
    // Read back from the window instead of reusing the numbers above, as the platform may adjust a
    // requested geometry.
    const QRect placed = board->geometry();
    board->close();
    // The old window must be gone first: an open before that could return it, and its unchanged
    // size would prove nothing about a kept place.
    EXPECT_TRUE(EventWait::until([] { return BoardWindow::Current() == nullptr; }, 5000));
    BoardWindow* again = BoardWindow::BoardOpen(server.address("/third"));
    ASSERT_NE(again, nullptr);
    // Only the size is compared; the position is not checked.
    EXPECT_EQ(again->geometry().size(), placed.size());
}

TEST_F(BoardWindowTest, AnAddressThatIsNoWebAddressOpensNothing) {
    // The ftp case names a valid loopback host, so it is the scheme that gets it refused.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "", "ftp://127.0.0.1/x"})
        EXPECT_EQ(BoardWindow::BoardOpen(QString::fromLatin1(address)), nullptr) << address;
    EXPECT_EQ(BoardWindow::Current(), nullptr);
}

}  // namespace

// The documents the frames of a program's web page commit, seen through the
// browser's debugging port: a frame that loads itself again shows as another
// document committed, whether the browser took it from a file, its memory or
// a frame's own markup (srcdoc). Programs started while this lives open the
// port (on 127.0.0.1 only).
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

#include "tests/support/temp_program_folder.h"

#include <functional>
#include <memory>

namespace kivotest {

class PageNavigations {
public:
    // Takes a free loopback port for the programs started from now on.
    PageNavigations();
    ~PageNavigations();
    PageNavigations(const PageNavigations&) = delete;
    PageNavigations& operator=(const PageNavigations&) = delete;

    // Attaches to the program's page whose address `which` takes, waited for;
    // from then on every document a frame of it commits is counted.
    bool attach(const std::function<bool(const QString& url)>& which, int timeoutMs);
    // The addresses of the page's frames as they stand, the page's first;
    // empty when it did not answer.
    QStringList frames(int timeoutMs = 30000);
    // Waits until the page's frames hold each of `required` (an address may
    // be named as often as frames hold it); false when they did not.
    bool waitForFrames(const QStringList& required, int timeoutMs);
    // The frames as last asked for, for a failure message.
    QString lastFrames() const { return last_.join(QStringLiteral(" | ")); }
    // Documents committed by any frame of the page since attach().
    int commits();
    // Once the frames hold `required` (waitForFrames), the documents they
    // commit in the next watchMs: 0 for a page that stays as it was shown;
    // negative when the frames did not come.
    int commitsOnceShown(const QStringList& required, int watchMs = 4000);
    // The value of a script expression in the page's own world (its scripts
    // are off, the debugger's still run), as JSON text; empty when the page
    // did not answer (its process ended, say).
    QString evaluate(const QString& expression, int timeoutMs = 30000);
    // Waits until the page's process has ended (crashed or was ended);
    // false when it did not within the time.
    bool waitForEnd(int timeoutMs);
    // Why the last attach or ask failed.
    QString error() const { return error_; }

private:
    bool send(const QJsonObject& message);
    // Reads what came, counting commits; the answer to `id` when it came.
    QJsonObject pump(int id, int timeoutMs);
    bool readMessage(QByteArray& message);

    quint16 port_ = 0;
    ScopedEnvironment variable_{"QTWEBENGINE_REMOTE_DEBUGGING"};
    QStringList last_;
    std::unique_ptr<QTcpSocket> socket_;
    QByteArray pending_;
    int nextId_ = 1;
    int commits_ = 0;
    bool ended_ = false;
    QString error_;
};

}  // namespace kivotest

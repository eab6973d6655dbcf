// A web server on a loopback port of the test's own while the object lives:
// Python's http.server over a folder, or a server script of the tests given
// the port. What a script prints is kept, a line at a time.
#pragma once

#include "platform/event_wait.h"
#include "tests/support/loopback_port.h"
#include "tests/support/outside_tool.h"
#include "tests/support/station_waits.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace versiontest {

class FolderServer {
public:
    // folder: served as it is; script: a server of the tests' own, given the port.
    explicit FolderServer(const QString& folder, const QString& script = {}) : port_(kivotest::FreeLoopbackPort()) {
        // http.server logs every request to standard error.
        server_.setStandardErrorFile(QProcess::nullDevice());
        if (script.isEmpty()) {
            server_.setStandardOutputFile(QProcess::nullDevice());
            server_.start(kivotest::ToolPath("python3"),
                          {"-m", "http.server", QString::number(port_), "--bind", "127.0.0.1", "--directory", folder});
        } else {
            server_.start(kivotest::ToolPath("python3"), {script, QString::number(port_)});
        }
        ready_ = port_ > 0 && server_.waitForStarted(10000) &&
                 EventWait::until([&] { return kivotest::LoopbackPortListenedBy(port_, server_.processId()); },
                                  kivotest::kRoadWaitMs);
    }
    ~FolderServer() { stop(); }
    FolderServer(const FolderServer&) = delete;
    FolderServer& operator=(const FolderServer&) = delete;

    bool ready() const { return ready_; }
    QString url(const QString& name) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(name); }
    void stop() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.kill();
        server_.waitForFinished(10000);
    }
    // The lines the script printed so far.
    QStringList lines() {
        while (server_.canReadLine()) lines_ << QString::fromUtf8(server_.readLine()).trimmed();
        return lines_;
    }
    bool waitForLine(const QString& line, int timeoutMs = kivotest::kRoadWaitMs) {
        return EventWait::until([&] { return lines().contains(line); }, timeoutMs);
    }

private:
    int port_;
    QProcess server_;
    QStringList lines_;
    bool ready_ = false;
};

}  // namespace versiontest

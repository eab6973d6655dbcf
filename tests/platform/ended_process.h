// A process number no process has any more: a writer that has ended.
#pragma once

#include <QProcess>

namespace platformtest {

inline qint64 EndedProcess() {
    QProcess done;
    done.start(QStringLiteral("true"), {});
    done.waitForFinished();
    return done.processId() > 0 ? done.processId() : 999999;
}

}  // namespace platformtest

/*
 * Holds the one log list and parses engine frames into it.
 */
#include "proxy/core/proxy_log.h"

namespace ProxyLog {

CommLogList& List() {
    static CommLogList list;
    return list;
}

void Add(const QString& text) { LogLineAdd(List(), text); }

void AddEngineFrame(const QString& frame) {
    const int first = frame.indexOf(QLatin1Char('\t'));
    const int second = first < 0 ? -1 : frame.indexOf(QLatin1Char('\t'), first + 1);
    // "1\t5\tabc" adds "abc" with tag 5; frames with fewer than two tabs are dropped.
    if (second < 0) return;
    bool ok = false;
    const int tag = frame.mid(first + 1, second - first - 1).toInt(&ok);
    if (!ok) return;
    List().add(frame.mid(second + 1), tag);
}

}  // namespace ProxyLog

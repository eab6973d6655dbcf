// The POP3 sessions in an engine of the test's own process, played against
// real peers on loopback ports, with the harness as the main program. The
// network time-out is shortened for the whole test program.
#pragma once

#include "engine/sessions/engine_sessions.h"
#include "tests/engine/engine_fixture.h"

#include "platform/event_wait.h"

#include <cstdlib>

namespace kivotest {

// A fetch from 127.0.0.1:port for account 0001 (user taro).
inline QString FetchCommandLine(const QString& workFolder, int port, int options, const QString& password,
                                const QString& loginName = QString()) {
    return QStringList{QStringLiteral("CPOP3"), QStringLiteral("7"), QString::number(port), workFolder,
                       QString::number(options), QString(), QStringLiteral("0001"), QStringLiteral("127.0.0.1"),
                       QStringLiteral("taro"), password, loginName}
        .join(QLatin1Char('\t'));
}

class Pop3Dialogue : public EngineDialogue {
protected:
    // Long enough for a loaded machine; tests of stalls choose a short one.
    explicit Pop3Dialogue(int netTimeoutMs = 10000) : Pop3Dialogue(SockEngineOptions{kAnswerWaitMs, {}}, netTimeoutMs) {}
    // An engine of the test's own choosing (local servers' share, login time, login penalty).
    explicit Pop3Dialogue(SockEngineOptions options, int netTimeoutMs = 10000) : EngineDialogue(std::move(options)) {
        ::setenv("KIVO_NET_TIMEOUT_MS", QByteArray::number(netTimeoutMs).constData(), 1);
        EngineSessions::RegisterAll();
    }
    void TearDown() override {
        EngineDialogue::TearDown();
        SessionKinds::Unregister(SockProtocol::CPOP3);
        SessionKinds::Unregister(SockProtocol::SPOP3);
    }

    QString fetchCommand(int port, int options, const QString& password = QStringLiteral("secret"),
                         const QString& loginName = QString()) const {
        return FetchCommandLine(workFolder(), port, options, password, loginName);
    }
    QString serverCommand(int port) const {
        return QStringList{QStringLiteral("SPOP3"), QStringLiteral("7"), QString::number(port), workFolder(),
                           QString(), QString(), QString(), QString(), QString(), QString(), QString()}
            .join(QLatin1Char('\t'));
    }

    // The status of the first end report of `kind`, -1 when none came.
    int endStatus(const QString& kind = QStringLiteral("CPOP3"), int timeoutMs = 20000) {
        const QString prefix = kind + QStringLiteral("\tSingleEnd\t");
        QString found;
        EventWait::until([&] {
            for (const QString& l : main.lines())
                if (l.startsWith(prefix)) found = l;
            return !found.isEmpty();
        }, timeoutMs);
        return found.isEmpty() ? -1 : found.section(QLatin1Char('\t'), 4, 4).toInt();
    }
    // The engine lines whose first field is `word`.
    QStringList linesOf(const QString& word) const {
        QStringList out;
        for (const QString& l : main.lines())
            if (l.section(QLatin1Char('\t'), 0, 0) == word) out << l;
        return out;
    }
    bool logged(const QString& text) const {
        for (const auto& l : main.logs())
            if (l.text == text) return true;
        return false;
    }
    bool loggedStarting(const QString& text) const {
        for (const auto& l : main.logs())
            if (l.text.startsWith(text)) return true;
        return false;
    }
};

}  // namespace kivotest

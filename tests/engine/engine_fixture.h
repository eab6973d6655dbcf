// An engine in the test's own process, talking over the real channel to a
// harness that plays the main program. Sessions run the test's own kind
// "TESTQ" (fields taken as a POP3 fetch's). A request waits long enough for
// an answer even on a loaded machine; tests of unanswered requests use the
// short wait.
#pragma once

#include "engine/session_context.h"
#include "engine/session_kinds.h"
#include "engine/sock_engine.h"
#include "tests/support/channel_harness.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>

namespace kivotest {

class EngineDialogue : public ::testing::Test {
protected:
    static constexpr int kAnswerWaitMs = 10000;
    static constexpr int kShortWaitMs = 400;

    explicit EngineDialogue(int requestWaitMs = kAnswerWaitMs) : EngineDialogue(SockEngineOptions{requestWaitMs, {}}) {}
    explicit EngineDialogue(SockEngineOptions options) : engine{std::move(options)} {
        QDir().mkpath(folder.file(QStringLiteral("KivoSock")));
    }

    void SetUp() override {
        ASSERT_TRUE(main.holdsSlot());
        ASSERT_TRUE(engine.start());
        ASSERT_TRUE(main.engineSays(QStringLiteral("Active\t3")));
    }
    void TearDown() override {
        engine.shutdown(10000);
        SessionKinds::Unregister(QStringLiteral("TESTQ"));
        SessionKinds::Unregister(QStringLiteral("TESTL"));
    }

    // A session command of eleven fields.
    QString command(const QString& kind, const QString& accountId = QStringLiteral("0001"),
                    const QString& options = QStringLiteral("0"),
                    const QString& loginName = QString()) const {
        return QStringList{kind, QStringLiteral("7"), QStringLiteral("110"), workFolder(), options,
                           QString(), accountId, QStringLiteral("pop.example.jp"),
                           QStringLiteral("taro"), QStringLiteral("secret"), loginName}
            .join(QLatin1Char('\t'));
    }
    QString workFolder() const { return folder.file(QStringLiteral("KivoSock/")); }

    TempProgramFolder folder;
    MainProgramHarness main;
    SockEngine engine;
};

class EngineDialogueShortWait : public EngineDialogue {
protected:
    EngineDialogueShortWait() : EngineDialogue(kShortWaitMs) {}
};

}  // namespace kivotest

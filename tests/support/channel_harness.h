// Plays the main program towards the socket engine: holds slot 0, sends lines
// to slot 3, answers the engine's requests at once by a policy, and keeps the
// engine's lines and log frames. Tests read as the dialogue:
//     main.send(command);
//     EXPECT_TRUE(main.engineSays("CPOP3\tOK\t0\t0001\t0"));
// A failed expectation prints the whole conversation so far.
#pragma once

#include "platform/kivo_map.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kivotest {

struct EngineLogLine {
    qint64 listId = 0;
    int tag = 0;
    QString item;  // the whole CommLogLine
    QString text;  // what follows "]:"
};

class MainProgramHarness {
public:
    // The answer line to a request (its fields), or "" to leave it unanswered.
    using Policy = std::function<QString(const QStringList& request)>;

    MainProgramHarness();
    ~MainProgramHarness();
    MainProgramHarness(const MainProgramHarness&) = delete;
    MainProgramHarness& operator=(const MainProgramHarness&) = delete;

    bool holdsSlot() const { return held_; }
    void setPolicy(Policy policy) { policy_ = std::move(policy); }
    // A send session's check before a mail's end line is answered by itself
    // ("OK" unless told otherwise; "" leaves it unanswered) and kept out of
    // lines().
    void setEndLineAnswer(const QString& word) { endLineAnswer_ = word; }
    int endLineChecks() const { return endLineChecks_; }
    // Sees each such check's fields as it comes, before it is answered.
    void setEndLineWatch(std::function<void(const QStringList& check)> watch) { endLineWatch_ = std::move(watch); }

    // A line from slot 0 to the engine.
    void send(const QString& line);

    // The next engine line not yet checked must be exactly `line`.
    ::testing::AssertionResult engineSays(const QString& line, int timeoutMs = 10000);
    // No engine line beyond those checked arrives while events are pumped for forMs.
    ::testing::AssertionResult engineSaysNothingMore(int forMs);
    // Some log frame (seen or still to come) has exactly this text after "]:".
    ::testing::AssertionResult logShows(const QString& text, int timeoutMs = 10000);

    const std::vector<EngineLogLine>& logs() const { return logs_; }
    // Every engine line so far, in arrival order.
    const QStringList& lines() const { return lines_; }
    // Engine lines and our own lines, in order, passwords masked.
    QString transcript() const;

private:
    void onKeyDown(int keyCode);
    void onLog(const QByteArray& bytes);

    KivoMapWindow window_;
    bool held_ = false;
    Policy policy_;
    QString endLineAnswer_ = QStringLiteral("OK");
    int endLineChecks_ = 0;
    std::function<void(const QStringList&)> endLineWatch_;
    QStringList lines_;  // engine lines in arrival order
    int checked_ = 0;
    std::vector<EngineLogLine> logs_;
    QStringList conversation_;
};

}  // namespace kivotest

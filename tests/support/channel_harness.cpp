/*
 * Puts a window on the main program's slot and turns its two signals into a record that a test can
 * wait on. Each key event fetches one channel line: end-line checks are counted and answered on
 * the spot, the rest go into lines_, where requests also get the policy's answer. Log frames go
 * into logs_. engineSays and engineSaysNothingMore walk lines_ by the shared index checked_, while
 * logShows searches the whole of logs_.
 */
#include "tests/support/channel_harness.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"

namespace kivotest {

namespace {

// Compares the whole first field, so only these exact words are put to the policy.
bool isRequest(const QString& word) {
    using namespace SockProtocol;
    for (const QString& r : {UidlSet, UidlChk, MailChk, MAILNote, SENDNote, UserChk, APOPChk,
                             DELENote, RenewReq, RECVNote})
        if (word == r) return true;
    return false;
}

}  // namespace

MainProgramHarness::MainProgramHarness() {
    QObject::connect(&window_, &KivoMapWindow::keyDown, [this](int k) { onKeyDown(k); });
    QObject::connect(&window_, &KivoMapWindow::logArrived,
                     [this](int, const QByteArray& b) { onLog(b); });
    // The signals are connected first, so whatever arrives once the slot is taken finds its
    // handler. If either call fails, held_ is false and the destructor leaves the slot alone.
    held_ = QOR_Module::ChannelCreate() && QOR_Module::ChannelUseSet(SlotMain, &window_);
}

MainProgramHarness::~MainProgramHarness() {
    if (held_) QOR_Module::ChannelClose(SlotMain);
}

void MainProgramHarness::send(const QString& line) {
    conversation_ << QStringLiteral("main:   ") + SockProtocol::PasswordMasked(line);
    QOR_Module::ChannelDataSet(SlotMain, line, SlotSock);
}

void MainProgramHarness::onKeyDown(int keyCode) {
    int sender = 0;
    const QString line = QOR_Module::ChannelDataGet(keyCode, sender, 1);
    if (line.isEmpty()) return;
    const QString who = sender == SlotSock ? QStringLiteral("engine: ")
                                           : QStringLiteral("slot %1: ").arg(sender);
    conversation_ << who + SockProtocol::PasswordMasked(line);
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (sender == SlotSock && fields.value(0) == SockProtocol::EndLineChk) {
        ++endLineChecks_;
        // The watch runs before endLineAnswer_ is read, so it may still change the answer to this
        // very check. With "OK" and a second field "3" the reply is "RES\t3\tOK".
        if (endLineWatch_) endLineWatch_(fields);
        if (!endLineAnswer_.isEmpty()) send(QStringLiteral("RES\t%1\t%2").arg(fields.value(1), endLineAnswer_));
        return;
    }
    lines_ << line;
    if (policy_ && isRequest(fields.value(0))) {
        const QString answer = policy_(fields);
        if (!answer.isEmpty()) send(answer);
    }
}

void MainProgramHarness::onLog(const QByteArray& bytes) {
    const QString frame = Cp932::decode(bytes);
    EngineLogLine log;
    log.listId = frame.section(QLatin1Char('\t'), 0, 0).toLongLong();
    log.tag = frame.section(QLatin1Char('\t'), 1, 1).toInt();
    log.item = frame.section(QLatin1Char('\t'), 2);
    // Cuts after the first "]:", so a later one stays in the text: "[1]:a]:b" gives "a]:b".
    log.text = log.item.mid(log.item.indexOf(QStringLiteral("]:")) + 2);
    conversation_ << QStringLiteral("log:    ") + log.item;
    logs_.push_back(log);
}

QString MainProgramHarness::transcript() const {
    return QStringLiteral("\n--- conversation ---\n") + conversation_.join(QLatin1Char('\n'));
}

::testing::AssertionResult MainProgramHarness::engineSays(const QString& line, int timeoutMs) {
    if (!EventWait::until([&] { return lines_.size() > checked_; }, timeoutMs))
        return ::testing::AssertionFailure()
               << "engine said nothing; expected: " << line.toStdString() << transcript().toStdString();
    // The index moves on even when the line differs, so the next call compares the line after it.
    const QString got = lines_[checked_++];
    if (got == line) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected: " << line.toStdString()
                                         << "\n     got: " << got.toStdString()
                                         << transcript().toStdString();
}

::testing::AssertionResult MainProgramHarness::engineSaysNothingMore(int forMs) {
    // Unchecked lines from before this call count too. checked_ stays put, so engineSays can still
    // take the extra line.
    EventWait::pumpFor(forMs);
    if (lines_.size() == checked_) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "engine said more: " << lines_[checked_].toStdString()
                                         << transcript().toStdString();
}

::testing::AssertionResult MainProgramHarness::logShows(const QString& text, int timeoutMs) {
    // Each poll starts at the first frame and uses none up, so one frame can satisfy several
    // calls.
    const auto seen = [&] {
        for (const EngineLogLine& l : logs_)
            if (l.text == text) return true;
        return false;
    };
    if (EventWait::until(seen, timeoutMs)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no log line: " << text.toStdString()
                                         << transcript().toStdString();
}

}  // namespace kivotest

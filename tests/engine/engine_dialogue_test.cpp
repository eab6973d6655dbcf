// The engine's shell as the main program sees it: start and end reports,
// requests and answers, the full table, control words.
#include "tests/engine/engine_fixture.h"

#include "platform/event_wait.h"
#include "platform/kivo_map.h"

#include <atomic>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace SockProtocol;
using kivotest::EngineDialogue;
using kivotest::EngineDialogueShortWait;

// Plays the main program against a running engine and checks the tab-separated lines it sends
// back, its log and its count of running sessions. Most tests register a session body under a kind
// such as TESTQ, send a command naming it, then wait for the start reply, any requests and the
// SingleEnd line. The body must be registered before the command goes out. Session bodies run
// beside the test, so they report what they read through the log, often in the one-line form built
// here, which takes the record's lock while it reads.
QString answerFields(SessionContext& c) {
    SessionRecord& r = c.record();
    std::lock_guard<std::mutex> guard(r.lock);
    return QStringLiteral("result=%1 verdict=%2 msid=%3 list=%4")
        .arg(r.answerResult).arg(r.fetchVerdict).arg(r.msid).arg(r.listBox);
}

TEST_F(EngineDialogue, RequestCycleOfASession) {
    SessionKinds::Register(QStringLiteral("TESTQ"), KindCPOP3, [](SessionContext& c) {
        const QString no = QString::number(c.record().sockNo);
        c.request({UidlChk, no, "0001", "1"}, GETTop);
        c.log(answerFields(c));
        // No verdict default is passed here, so the verdict of the UidlChk before it stays in the
        // record, while the msid is emptied. That is why the second logged line reads verdict=1
        // with no msid.
        c.request({UserChk, no, "taro", "secret"});
        c.log(answerFields(c));
        // Whatever a field holds, it stays one field of one line.
        c.request({UserChk, no, "ta\tro", QStringLiteral("a\r\nb") + QChar(0)});
        // Logs the password on purpose: the line has to arrive as PASS and the mask, and the loop
        // at the end looks for "secret" in the log lines.
        c.log(QStringLiteral("PASS %1").arg(c.record().password));  // the command it would send
        return SessionOutcome{};
    });
    main.setPolicy([](const QStringList& request) {
        if (request[0] == UidlChk) return QStringLiteral("UIDLCHK\t%1\tGETandDEL\tMSID0001").arg(request[1]);
        return QStringLiteral("RES\t%1\tOK\t42").arg(request[1]);
    });

    main.send(command(QStringLiteral("TESTQ")));
    EXPECT_TRUE(main.engineSays("TESTQ\tOK\t0\t0001\t0"));
    EXPECT_TRUE(main.engineSays("UidlChk\t0\t0001\t1"));
    EXPECT_TRUE(main.engineSays("UserChk\t0\ttaro\tsecret"));
    // The tab, the CR, the LF and the NUL each turn into one space. The line therefore keeps its
    // four fields: "ta\tro" becomes "ta ro", and "a\r\nb" with its NUL becomes "a  b ".
    EXPECT_TRUE(main.engineSays("UserChk\t0\tta ro\ta  b "));
    EXPECT_TRUE(main.engineSays("TESTQ\tSingleEnd\t0\t0001\t0"));

    EXPECT_TRUE(main.logShows(LogSessionStart.arg("TESTQ")));
    EXPECT_TRUE(main.logShows("result=0 verdict=1 msid=MSID0001 list=0"));
    EXPECT_TRUE(main.logShows("result=1 verdict=1 msid= list=42"));
    EXPECT_TRUE(main.logShows(QStringLiteral("PASS ") + PasswordMask));
    EXPECT_TRUE(main.logShows(LogSessionEnd.arg("TESTQ").arg(0)));
    for (const auto& log : main.logs()) {
        EXPECT_EQ(log.listId, 7) << "the log list named in the command";
        EXPECT_EQ(log.tag, 1) << "a fetch's lines carry its account id";
        EXPECT_TRUE(log.item.contains(QStringLiteral("->[0]:"))) << log.item.toStdString();
        EXPECT_FALSE(log.item.contains(QStringLiteral("secret")));
    }
}

struct AnswerCase {
    const char* name;
    QString request;  // %1 is the session number
    // The verdict the record holds if no answer comes; with -1 the rows read the 0 of a new
    // record. It does not cover an answer with an unknown word, which has a fallback of its own.
    int verdictDefault;
    QString answer;   // %1 is the session number; empty: no answer
    QString fields;   // what the session reads afterwards
    bool reachesRequest = true;  // false: the request runs out its (short) wait
};

class EngineAnswers : public EngineDialogue, public ::testing::WithParamInterface<AnswerCase> {
protected:
    // Rows that must run out of time get the short wait so that they finish soon; the others get
    // the normal one, so that a slow machine does not turn their answer into a late one.
    EngineAnswers() : EngineDialogue(GetParam().reachesRequest ? kAnswerWaitMs : kShortWaitMs) {}
};

TEST_P(EngineAnswers, SessionReadsTheAnswerOrItsPreset) {
    const AnswerCase c = GetParam();
    SessionKinds::Register(QStringLiteral("TESTQ"), KindCPOP3, [c](SessionContext& ctx) {
        {
            // The inner block ends the lock before the request. answerFields locks the same mutex
            // on this thread later, and a std::mutex must not be locked twice by one thread.
            std::lock_guard<std::mutex> guard(ctx.record().lock);
            ctx.record().msid = QStringLiteral("EARLIER");  // a MailChk without answer must not reuse it
        }
        ctx.request(c.request.arg(ctx.record().sockNo).split(QLatin1Char('\t')), c.verdictDefault);
        ctx.log(answerFields(ctx));
        return SessionOutcome{};
    });
    // An empty answer in the row becomes a null string, which leaves the request unanswered. The
    // row for another session has no %1 and names session 5 outright, while the request came from
    // session 0.
    main.setPolicy([c](const QStringList& r) { return c.answer.isEmpty() ? QString() : c.answer.arg(r[1]); });
    main.send(command(QStringLiteral("TESTQ")));
    EXPECT_TRUE(main.logShows(c.fields));
}

// The unknown-word rows preset GET, which reads as 0, so that the fallback shows: UIDLCHK with
// MAYBE gives 2 and MAILCHK with x gives 3. The msid is taken from such an answer all the same. In
// the RES rows "77 " is read as 77, and the 99 behind NG is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineAnswers,
    ::testing::Values(
        AnswerCase{"res_ok_lower_case_with_maildrop", "UserChk\t%1\tu\tp", -1, "RES\t%1\tok\t99", "result=1 verdict=0 msid= list=99"},
        AnswerCase{"res_handle_read_up_to_its_first_non_digit", "UserChk\t%1\tu\tp", -1, "RES\t%1\tOK\t77 ", "result=1 verdict=0 msid= list=77"},
        AnswerCase{"res_ok_three_fields_keeps_list", "UserChk\t%1\tu\tp", -1, "RES\t%1\tOK", "result=1 verdict=0 msid= list=0"},
        AnswerCase{"res_ng_takes_no_list", "UserChk\t%1\tu\tp", -1, "RES\t%1\tNG\t99", "result=0 verdict=0 msid= list=0"},
        AnswerCase{"uidlchk_unknown_word_is_gettop", "UidlChk\t%1\t0001\t1", GET, "UIDLCHK\t%1\tMAYBE\tM1", "result=0 verdict=2 msid=M1 list=0"},
        AnswerCase{"mailchk_gettop_acts_as_get", "MailChk\t%1\t0001\t10\tf\t1", HORYU, "MAILCHK\t%1\tGETTop\tM2", "result=0 verdict=0 msid=M2 list=0"},
        AnswerCase{"mailchk_unknown_word_is_horyu", "MailChk\t%1\t0001\t10\tf\t1", GET, "MAILCHK\t%1\tx\tM3", "result=0 verdict=3 msid=M3 list=0"},
        AnswerCase{"unanswered_uidlchk_goes_on_with_gettop", "UidlChk\t%1\t0001\t1", GETTop, "", "result=0 verdict=2 msid= list=0", false},
        AnswerCase{"unanswered_mailchk_keeps_no_earlier_msid", "MailChk\t%1\t0001\t10\tf\t1", HORYU, "", "result=0 verdict=3 msid= list=0", false},
        AnswerCase{"answer_for_another_session_is_ignored", "UserChk\t%1\tu\tp", -1, "RES\t5\tOK\t99", "result=0 verdict=0 msid= list=0", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The request after the stray answer is left unanswered.
TEST_F(EngineDialogueShortWait, AnswerWithoutAWaitingRequestIsDiscarded) {
    // Holds the session back until the stray answer has been read; atomic because the test sets it
    // while the session's thread polls it.
    std::atomic<bool> go{false};
    SessionKinds::Register(QStringLiteral("TESTQ"), KindCPOP3, [&go](SessionContext& c) {
        c.log(QStringLiteral("ready"));
        while (!go && !c.stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        c.request({RenewReq, QString::number(c.record().sockNo)});
        c.log(answerFields(c));
        return SessionOutcome{};
    });
    main.send(command(QStringLiteral("TESTQ")));
    ASSERT_TRUE(main.engineSays("TESTQ\tOK\t0\t0001\t0"));
    ASSERT_TRUE(main.logShows("ready"));
    main.send(QStringLiteral("RES\t0\tOK\t5"));  // nobody asked
    main.send(QStringLiteral("ACTIVE"));
    ASSERT_TRUE(main.engineSays("Ack"));  // the RES has been read by now
    go = true;
    EXPECT_TRUE(main.engineSays("RenewReq\t0"));
    // Had the stray RES been kept for the next request, this line would read result=1 and list=5.
    EXPECT_TRUE(main.logShows("result=0 verdict=0 msid= list=0"));
}

// A main program that was slow (stopped, busy) answers a request after its
// wait ended: that answer is the request's, however it reads. The session's
// next request and the next session on the entry read only their own (here
// a refused login, which the late acceptance must never turn into a login).
TEST_F(EngineDialogueShortWait, ALateAnswerIsNeverTakenForALaterRequests) {
    const auto ask = [](SessionContext& c, const char* user) {
        c.request({UserChk, QString::number(c.record().sockNo), QString::fromLatin1(user), QStringLiteral("p")});
    };
    SessionKinds::Register(QStringLiteral("TESTQ"), KindCPOP3, [ask](SessionContext& c) {
        ask(c, "late");
        ask(c, "refused");
        c.log(answerFields(c));
        return SessionOutcome{};
    });
    // Tells the first TESTL session, which asks and ends without an answer, from the second, which
    // must read its own refusal.
    std::atomic<int> sessions{0};
    SessionKinds::Register(QStringLiteral("TESTL"), KindCPOP3, [ask, &sessions](SessionContext& c) {
        if (sessions++ == 0) {
            ask(c, "late");
        } else {
            ask(c, "refused");
            c.log(answerFields(c));
        }
        return SessionOutcome{};
    });
    // The request of "late" is answered only when the next one comes.
    main.setPolicy([this](const QStringList& r) {
        if (r[2] == QStringLiteral("late")) return QString();
        // Sent before the refusal is returned, so the engine meets the late acceptance first. Both
        // answers carry the same session number, so the number cannot tell them apart; an engine
        // that gave the first RES to whichever request is waiting would log result=1 and list=11.
        main.send(QStringLiteral("RES\t%1\tOK\t11").arg(r[1]));
        return QStringLiteral("RES\t%1\tNG").arg(r[1]);
    });
    const QString refused = QStringLiteral("result=0 verdict=0 msid= list=0");
    main.send(command(QStringLiteral("TESTQ")));
    EXPECT_TRUE(main.engineSays(QStringLiteral("TESTQ\tOK\t0\t0001\t0")));
    EXPECT_TRUE(main.engineSays(QStringLiteral("UserChk\t0\tlate\tp")));
    EXPECT_TRUE(main.engineSays(QStringLiteral("UserChk\t0\trefused\tp")));
    EXPECT_TRUE(main.engineSays(QStringLiteral("TESTQ\tSingleEnd\t0\t0001\t0")));
    EXPECT_TRUE(main.logShows(refused));

    // The first session's SingleEnd is awaited before the second command, so that entry 0 is free
    // and the second session takes over the very entry the late answer names.
    for (int session = 0; session < 2; ++session) {
        main.send(command(QStringLiteral("TESTL")));
        EXPECT_TRUE(main.engineSays(QStringLiteral("TESTL\tOK\t0\t0001\t0")));
        EXPECT_TRUE(main.engineSays(QStringLiteral("UserChk\t0\t%1\tp").arg(session == 0 ? "late" : "refused")));
        EXPECT_TRUE(main.engineSays(QStringLiteral("TESTL\tSingleEnd\t0\t0001\t0")));
    }
    int refusals = 0;
    for (const auto& log : main.logs()) {
        EXPECT_NE(log.text, QStringLiteral("result=1 verdict=0 msid= list=11"));
        refusals += log.text == refused ? 1 : 0;
    }
    // One refusal comes from the TESTQ session and one from the second TESTL session; the first
    // TESTL session logs no fields.
    EXPECT_EQ(refusals, 2) << main.transcript().toStdString();
}

TEST_F(EngineDialogue, SixtyFifthSessionIsRefused) {
    SessionKinds::Register(QStringLiteral("TESTQ"), KindCPOP3, [](SessionContext& c) {
        // Keeps the entry occupied while the rest of the table fills up; a session that returned
        // at once would free it and the last command would be accepted.
        c.waitForStopOrClose(60000);
        return SessionOutcome{};
    });
    for (int i = 0; i < kMaxSessions; ++i) {
        main.send(command(QStringLiteral("TESTQ")));
        // Entries are handed out from 0 upwards. Waiting for each start reply also makes sure that
        // the table is full before the extra command goes out.
        ASSERT_TRUE(main.engineSays(QStringLiteral("TESTQ\tOK\t%1\t0001\t0").arg(i)));
    }
    EXPECT_EQ(engine.runningSessions(), kMaxSessions);
    main.send(command(QStringLiteral("TESTQ")));
    EXPECT_TRUE(main.engineSays("TESTQ\tNG\t-1\t0001\t32768"));
}

// The system gives no thread for the second session.
class EngineThreadRefused : public EngineDialogue {
protected:
    EngineThreadRefused() : EngineDialogue(SockEngineOptions{kAnswerWaitMs, [](std::function<void()> work) {
        // The count is static, so it starts from zero once per process, which suits the single
        // test on this fixture: start 1 works, start 2 throws and start 3 works again.
        static std::atomic<int> starts{0};
        // The same error std::thread itself throws when the system cannot create a thread.
        if (++starts == 2) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(work));
    }}) {}
};

TEST_F(EngineThreadRefused, SessionWithoutAThreadIsRefusedAndItsEntryFreed) {
    SessionKinds::Register(QStringLiteral("TESTQ"), KindCPOP3, [](SessionContext& c) {
        c.waitForStopOrClose(60000);
        return SessionOutcome{};
    });
    main.send(command(QStringLiteral("TESTQ")));
    ASSERT_TRUE(main.engineSays("TESTQ\tOK\t0\t0001\t0"));
    main.send(command(QStringLiteral("TESTQ"), QStringLiteral("0002")));
    EXPECT_TRUE(main.engineSays("TESTQ\tNG\t-1\t0002\t32768"));
    EXPECT_TRUE(main.logShows(LogNoFreeThread));
    for (const auto& log : main.logs()) {
        if (log.text != LogNoFreeThread) continue;
        // The tag follows the account in the command, so 0002 gives 2. A tag of 1 would put the
        // refusal under the session that is still running.
        EXPECT_EQ(log.tag, 2) << "under the refused command's account";
    }
    EXPECT_EQ(engine.runningSessions(), 1);
    main.send(command(QStringLiteral("TESTQ"), QStringLiteral("0003")));
    EXPECT_TRUE(main.engineSays("TESTQ\tOK\t1\t0003\t0")) << "entry 1 is free again";
}

// A session waiting in any of its waits ends when the engine stops, long
// before the wait's own limit.
struct StopWaitCase {
    const char* name;
    std::function<void(SessionContext&)> wait;
    // Left empty for waits that send no line; the "waiting" log entry is then the one sign that
    // the session has got that far.
    QString lineOfTheWait;  // what the engine says as the wait begins, if anything
};

class EngineStopWakes : public EngineDialogue, public ::testing::WithParamInterface<StopWaitCase> {
protected:
    // Two minutes for the request's answer, the same limit the other two rows pass to their own
    // waits, so an early end shows the stop at work and not a timeout.
    static constexpr int kLongWaitMs = 120000;
    EngineStopWakes() : EngineDialogue(kLongWaitMs) {}
};

TEST_P(EngineStopWakes, StopEndsTheWait) {
    SessionKinds::Register(QStringLiteral("TESTQ"), KindCPOP3, [wait = GetParam().wait](SessionContext& c) {
        c.log(QStringLiteral("waiting"));
        wait(c);
        c.log(QStringLiteral("woke"));
        return SessionOutcome{};
    });
    main.send(command(QStringLiteral("TESTQ")));
    ASSERT_TRUE(main.engineSays("TESTQ\tOK\t0\t0001\t0"));
    ASSERT_TRUE(main.logShows("waiting"));
    if (!GetParam().lineOfTheWait.isEmpty()) {
        // Seeing the request line first makes the stop fall into the wait for its answer and not
        // before the request was made.
        ASSERT_TRUE(main.engineSays(GetParam().lineOfTheWait));
    }
    EXPECT_TRUE(engine.shutdown(kAnswerWaitMs));
    EXPECT_TRUE(main.logShows("woke"));
    // A stopping engine still owes the main program the end report of a session that was running.
    EXPECT_TRUE(main.engineSays("TESTQ\tSingleEnd\t0\t0001\t0"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineStopWakes,
    ::testing::Values(
        StopWaitCase{"request", [](SessionContext& c) {
            c.request({RenewReq, QString::number(c.record().sockNo)});  // nobody answers
        }, QStringLiteral("RenewReq\t0")},
        StopWaitCase{"stop_or_close", [](SessionContext& c) { c.waitForStopOrClose(120000); }, {}},
        StopWaitCase{"poll_on_the_stop_descriptor", [](SessionContext& c) {
            // The descriptor turns readable when the engine stops, so a session blocked in poll on
            // descriptors of its own can add this one and wake as well.
            pollfd p{c.stopFd(), POLLIN, 0};
            ::poll(&p, 1, 120000);
        }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EngineStart, WithoutAStopDescriptorTheEngineStartsNothing) {
    kivotest::TempProgramFolder folder;
    kivotest::MainProgramHarness main;
    ASSERT_TRUE(main.holdsSlot());
    SockEngine engine;
    // No descriptor left below the limit.
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // open returns the lowest unused number, so the numbers below it are all taken. If it gives
    // 23, then 0 to 22 are in use.
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit tight = old;
    // The limit is one above the highest number allowed: with 23, a new descriptor would have to
    // be 22 or lower, and none of those is free. The hard limit stays as it was, so the old soft
    // limit can be set again without special rights.
    tight.rlim_cur = rlim_t(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    // The result is kept and checked after the limit has been restored, so that the checks
    // themselves do not run short of descriptors.
    const bool started = engine.start();
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_FALSE(started);
    EXPECT_FALSE(KivoMapActiveChk(kEngineSlot)) << "the slot stays free";
    EXPECT_TRUE(main.engineSaysNothingMore(200));
}

TEST_F(EngineDialogue, NothingAfterQuitIsHandled) {
    SessionKinds::Register(QStringLiteral("TESTQ"), KindCPOP3, [](SessionContext& c) {
        c.log(QStringLiteral("ran"));
        return SessionOutcome{};
    });
    int quits = 0;
    QObject::connect(&engine, &SockEngine::quitRequested, [&] { ++quits; });
    main.send(QStringLiteral("Quit"));
    // A working engine would answer this line with a start reply and the next one with Ack, so
    // silence after the quit shows that neither was handled.
    main.send(command(QStringLiteral("TESTQ")));
    main.send(QStringLiteral("ACTIVE"));
    ASSERT_TRUE(EventWait::until([&] { return quits == 1; }, 10000));
    EXPECT_TRUE(main.engineSaysNothingMore(300));
    EXPECT_EQ(engine.runningSessions(), 0);
}

// The kind text is logged as it came, even when it looks like a place to fill.
class EngineKindText : public EngineDialogue, public ::testing::WithParamInterface<const char*> {};

TEST_P(EngineKindText, LoggedAsReceived) {
    // Registered as plain TESTQ, yet the longer kinds below run this body: a kind is found by its
    // leading part, while the replies and the log repeat the full text.
    SessionKinds::Register(QStringLiteral("TESTQ"), KindCPOP3, [](SessionContext&) { return SessionOutcome{}; });
    const QString kind = QString::fromUtf8(GetParam());
    main.send(command(kind));
    EXPECT_TRUE(main.engineSays(QStringLiteral("%1\tOK\t0\t0001\t0").arg(kind)));
    EXPECT_TRUE(main.engineSays(QStringLiteral("%1\tSingleEnd\t0\t0001\t0").arg(kind)));
    EXPECT_TRUE(main.logShows(kind + QStringLiteral("開始")));
    // Filling the text with two arg calls in a row would fail here: for the kind "TESTQ%1" the
    // second call would put the use time into the kind's own %1.
    EXPECT_TRUE(main.logShows(kind + QStringLiteral("終了\tUseTime=0[sec]")));
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineKindText, ::testing::Values("TESTQ%2x", "TESTQ%1", "TESTQ%%2"));

TEST_F(EngineDialogue, UnknownKindGetsNoAnswer) {
    main.send(command(QStringLiteral("XPOP3")));
    main.send(QStringLiteral("qui"));  // not "QUIT": an unknown kind too
    main.send(QStringLiteral("ACTIVE"));
    // Lines are read in order, so the Ack shows that both unknown kinds were already dealt with
    // and that the count checked next is final.
    EXPECT_TRUE(main.engineSays("Ack"));
    EXPECT_EQ(engine.runningSessions(), 0);
}

TEST_F(EngineDialogue, NamedKindNotBuiltEndsInError) {
    // An engine without its send session: a suite run before in this process
    // may have given the kind its runner.
    SessionKinds::Unregister(QStringLiteral("CSMTP"));
    // The name matches CSMTP in lower case and with a digit behind it. A kind known by name but
    // without a runner is accepted on entry 0 first; the error comes in the end report, unlike
    // XPOP3, which gets no reply.
    main.send(command(QStringLiteral("csmtp1"), QStringLiteral("0002"), QStringLiteral("8")));
    EXPECT_TRUE(main.engineSays("csmtp1\tOK\t0\t0002\t0"));
    EXPECT_TRUE(main.engineSays("csmtp1\tSingleEnd\t0\t0002\t32776"));
    EXPECT_TRUE(main.logShows(LogKindMissing.arg("csmtp1")));
}

TEST_F(EngineDialogue, LocalServerKindsTakeNoAccountAndTheirOwnTag) {
    main.send(command(QStringLiteral("SPOP3"), QStringLiteral("0003")));
    EXPECT_TRUE(main.engineSays("SPOP3\tOK\t0\t0003\t0")) << "the start reply echoes field 6";
    // The account field is empty here although the start reply repeated 0003, and the log tag is
    // -3, not the 3 that a fetch for that account would carry.
    EXPECT_TRUE(main.engineSays("SPOP3\tSingleEnd\t0\t\t32768"));
    // Has to stop the test when there is no log line, since front() on an empty container is
    // undefined.
    ASSERT_FALSE(main.logs().empty());
    EXPECT_EQ(main.logs().front().tag, -3);
}

TEST_F(EngineDialogue, WorkFolderOutsideTheStationIsRefused) {
    SessionKinds::Register(QStringLiteral("TESTQ"), KindCPOP3, [](SessionContext& c) {
        c.log(QStringLiteral("ran"));
        return SessionOutcome{};
    });
    QStringList f = command(QStringLiteral("TESTQ")).split('\t');
    // The path still begins with the real work folder, so comparing the beginnings of the two
    // paths would let it through; it has to be resolved before it is judged.
    f[FieldWorkFolder] = workFolder() + QStringLiteral("../../");
    main.send(f.join('\t'));
    EXPECT_TRUE(main.engineSays("TESTQ\tOK\t0\t0001\t0"));
    // The command is accepted first and the refusal comes as the end report, without the session
    // body having run.
    EXPECT_TRUE(main.engineSays("TESTQ\tSingleEnd\t0\t0001\t32768"));
    EXPECT_TRUE(main.logShows(LogWorkFolderRefused.arg("TESTQ", f[FieldWorkFolder])));
    for (const auto& log : main.logs()) EXPECT_NE(log.text, QStringLiteral("ran"));
}

TEST_F(EngineDialogue, EmptyLoginNameLogsInWithTheAccountName) {
    SessionKinds::Register(QStringLiteral("TESTQ"), KindCPOP3, [](SessionContext& c) {
        c.log(QStringLiteral("login=%1 apop=%2 uidl=%3 pbs=%4")
                  .arg(c.record().loginName).arg(c.record().apop).arg(c.record().uidl).arg(c.record().popBeforeSmtp));
        return SessionOutcome{};
    });
    // This command passes no login name, so the account name taro is used; the next one passes
    // taro@isp, which is taken as it is. The 9 switches apop and popBeforeSmtp on and uidl off,
    // and the 2 does the reverse.
    main.send(command(QStringLiteral("TESTQ"), QStringLiteral("0001"), QStringLiteral("9")));
    EXPECT_TRUE(main.logShows("login=taro apop=1 uidl=0 pbs=1"));
    main.send(command(QStringLiteral("TESTQ"), QStringLiteral("0001"), QStringLiteral("2"), QStringLiteral("taro@isp")));
    EXPECT_TRUE(main.logShows("login=taro@isp apop=0 uidl=1 pbs=0"));
}

TEST_F(EngineDialogue, CloseEndsOnlyAListener) {
    SessionKinds::Register(QStringLiteral("TESTL"), KindSPOP3, [](SessionContext& c) {
        // An engine stop ends this wait too, so closeRequested is asked before the close is
        // logged.
        if (c.waitForStopOrClose(60000) && c.closeRequested()) c.log(LogServerClose);
        return SessionOutcome{};
    });
    SessionKinds::Register(QStringLiteral("TESTQ"), KindCPOP3, [](SessionContext& c) {
        c.waitForStopOrClose(60000);
        return SessionOutcome{};
    });
    // Started first to take entry 0, with the listener on entry 1; the Close lines below depend on
    // this order.
    main.send(command(QStringLiteral("TESTQ")));
    ASSERT_TRUE(main.engineSays("TESTQ\tOK\t0\t0001\t0"));
    main.send(command(QStringLiteral("TESTL")));
    ASSERT_TRUE(main.engineSays("TESTL\tOK\t1\t0001\t0"));
    main.send(QStringLiteral("Close\t0"));   // a fetch: nothing happens
    main.send(QStringLiteral("Close\t64"));  // out of the table
    main.send(QStringLiteral("Close\t1"));
    EXPECT_TRUE(main.engineSays("TESTL\tSingleEnd\t1\t\t0"));
    EXPECT_TRUE(main.logShows(LogServerClose));
    // The fetch on entry 0 is the one still running, so neither its own Close nor the one outside
    // the table ended it.
    EXPECT_EQ(engine.runningSessions(), 1);
}

TEST_F(EngineDialogue, ActiveIsAnsweredToItsSender) {
    KivoMapWindow speech;
    ASSERT_TRUE(KivoMapUseSet(4, &speech));
    QByteArray got;
    QObject::connect(&speech, &KivoMapWindow::keyDown, [&](int k) {
        int from = 0;
        // The first call, without a buffer, gives the length; the second copies the bytes into the
        // array once it has that size.
        got.resize(KivoMapDataGet(k, &from, nullptr));
        KivoMapDataGet(k, &from, got.data());
    });
    ASSERT_TRUE(KivoMapDataSet(4, "active", 3));
    EXPECT_TRUE(EventWait::until([&] { return !got.isEmpty(); }, 10000));
    EXPECT_EQ(got, "Ack");
    KivoMapClose(4);
}

struct QuitCase {
    const char* name;
    QString line;
    bool quits;
};

class EngineQuit : public EngineDialogue, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(EngineQuit, QuitWordInAnyCaseEndsTheEngine) {
    int quits = 0;
    QObject::connect(&engine, &SockEngine::quitRequested, [&] { ++quits; });
    main.send(GetParam().line);
    // Serves as the probe in both directions: a living engine answers it with Ack, one that has
    // quit stays silent.
    main.send(QStringLiteral("ACTIVE"));
    if (GetParam().quits) {
        EXPECT_TRUE(EventWait::until([&] { return quits == 1; }, 10000));
        EXPECT_TRUE(main.engineSaysNothingMore(300)) << "nothing after the quit is answered";
    } else {
        EXPECT_TRUE(main.engineSays("Ack"));
        EXPECT_EQ(quits, 0);
    }
}

// "QUITTING\tnow" quits by its first four letters, whatever follows them, while "qui" is too short
// to match.
INSTANTIATE_TEST_SUITE_P(Cases, EngineQuit,
                         ::testing::Values(QuitCase{"Quit", "Quit", true}, QuitCase{"lower", "quit", true},
                                           QuitCase{"longer_word", "QUITTING\tnow", true},
                                           QuitCase{"three_letters", "qui", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

/*
 * Checks both directions of the text exchanged with the engine. A line from the engine is cut at
 * its tabs, and its first word picks the handler that gets the remaining fields; the recorder
 * turns that call back into text, so each case is a pair of strings. The answers going the other
 * way are built by plain functions and compared as whole lines.
 */
#include "proxy/engine_link/engine_answers.h"
#include "proxy/engine_link/kivo_sock_com_chk.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

namespace {

// Writes each call as "Handler(arg|arg|...)".
class RecordingHandlers : public EngineLineHandlers {
public:
    QStringList calls;
    template <typename... A>
    void rec(const char* name, const A&... args) {
        // QVariant turns numbers and strings alike into text, and the fold adds them from left to
        // right, so the parts keep the handler's order. An empty argument still leaves its bar, as
        // in "ServerRizeChk(SPOP3|110||)".
        QStringList parts;
        (parts << ... << QVariant(args).toString());
        calls << QString::fromLatin1(name) + "(" + parts.join('|') + ")";
    }
    void CPOP3UidlSet(const QString& s, const QString& a, const QString& f) override { rec("CPOP3UidlSet", s, a, f); }
    // The size is 64 bits wide: the 5000000000 of the first UidlChk case does not fit into an int,
    // which ends at 2147483647.
    void CPOP3UidlChk(const QString& s, const QString& a, int n, qint64 z) override { rec("CPOP3UidlChk", s, a, n, z); }
    void CPOP3Meiwaku(const QString& s, const QString& a, int z, const QString& h, int n, int t) override {
        rec("CPOP3Meiwaku", s, a, z, h, n, t);
    }
    void CPOP3MailNote(const QString& s, const QString& a, const QString& f, int n, int t) override {
        rec("CPOP3MailNote", s, a, f, n, t);
    }
    void CPOP3ActiveSet(const QString& r, const QString& s, const QString& a, int st) override {
        rec("CPOP3ActiveSet", r, s, a, st);
    }
    void CSMTPSendNote(const QString& s, const QString& a, const QString& m) override { rec("CSMTPSendNote", s, a, m); }
    void CSMTPEndLineChk(const QString& s, const QString& a, const QString& m, int e) override {
        rec("CSMTPEndLineChk", s, a, m, e);
    }
    // The engine's line has a field between the result and the account, the "4" in "CSMTP OK 4
    // 0001 0", which is not handed on.
    void CSMTPActiveSet(const QString& r, const QString& a, int st, const QString& why) override {
        rec("CSMTPActiveSet", r, a, st, why);
    }
    void ServerRizeChk(const QString& k, int p, const QString& h, const QString& a) override {
        rec("ServerRizeChk", k, p, h, a);
    }
    void SPOP3ActiveSet(const QString& r, const QString& s) override { rec("SPOP3ActiveSet", r, s); }
    void SPOP3UserChk(const QString& s, const QString& u, const QString& p) override { rec("SPOP3UserChk", s, u, p); }
    void SPOP3APOPChk(const QString& s, const QString& u, const QString& t, const QString& d) override {
        rec("SPOP3APOPChk", s, u, t, d);
    }
    void SPOP3DeleNote(const QString& s, const QString& m) override { rec("SPOP3DeleNote", s, m); }
    void SPOP3RenewReq(const QString& s) override { rec("SPOP3RenewReq", s); }
    void SPOP3LoginRefused(const QString& s, const QString& u, const QString& a) override {
        rec("SPOP3LoginRefused", s, u, a);
    }
    void SSMTPActiveSet(const QString& r, const QString& s) override { rec("SSMTPActiveSet", r, s); }
    void SSMTPRecvNote(const QString& s, const QString& a, const QString& f) override { rec("SSMTPRecvNote", s, a, f); }
    void SSMTPRecvEnd(const QString& s, const QString& f) override { rec("SSMTPRecvEnd", s, f); }
};

TEST(EngineLineDispatchTest, EveryWordReachesItsHandlerWithItsFields) {
    struct Case {
        const char* line;
        const char* call;
    };
    // Several lines are cut short on purpose: a missing size becomes -1, other missing numbers
    // become 0 and missing texts are empty. Fields a handler has no use for, such as the "x" in
    // UidlSet or the last "OK" in RECVEnd, are skipped. The first word is matched without regard
    // to case, "07" stays text and keeps its zero, and "500 Line too long" stays whole, as blanks
    // do not part fields.
    const Case cases[] = {
        {"UidlSet\t3\t0001\tx\t/st/KivoSock/u.lst", "CPOP3UidlSet(3|0001|/st/KivoSock/u.lst)"},
        {"UidlChk\t3\t0001\t12\t5000000000", "CPOP3UidlChk(3|0001|12|5000000000)"},
        {"UidlChk\t3\t0001\t12", "CPOP3UidlChk(3|0001|12|-1)"},
        {"UidlChk\t3\t0001", "CPOP3UidlChk(3|0001|0|-1)"},
        {"MailChk\t3\t0001\t2048\t/h.txt\t5", "CPOP3Meiwaku(3|0001|2048|/h.txt|5|0)"},
        {"MAILNote\t3\t0001\tx\t/m.eml\t5\t1", "CPOP3MailNote(3|0001|/m.eml|5|1)"},
        {"mailnote\t3\t0001\tx\t/m.eml\t5\t0", "CPOP3MailNote(3|0001|/m.eml|5|0)"},
        {"CPOP3\tSingleEnd\t3\t0001\t4096", "CPOP3ActiveSet(SingleEnd|3|0001|4096)"},
        {"SENDNote\t4\t0001\tabc", "CSMTPSendNote(4|0001|abc)"},
        {"EndLineChk\t4\t0001\tabc\t0", "CSMTPEndLineChk(4|0001|abc|0)"},
        {"EndLineChk\t4\t0001\tabc\t30", "CSMTPEndLineChk(4|0001|abc|30)"},
        {"CSMTP\tOK\t4\t0001\t0", "CSMTPActiveSet(OK|0001|0|)"},
        {"CSMTP\tSingleEnd\t4\t0001\t32768\t500 Line too long", "CSMTPActiveSet(SingleEnd|0001|32768|500 Line too long)"},
        {"ReRise\tSPOP3\t0\t110", "ServerRizeChk(SPOP3|110||)"},
        {"ReRise\tSPOP3\t0\t1110\tmallory", "ServerRizeChk(SPOP3|1110|mallory|)"},
        {"ReRise\tSPOP3\t0\t1110\tmallory\t::1", "ServerRizeChk(SPOP3|1110|mallory|::1)"},
        {"SPOP3\tOK\t1", "SPOP3ActiveSet(OK|1)"},
        {"UserChk\t07\ttaro", "SPOP3UserChk(07|taro|)"},
        {"APOPChk\t07\ttaro\t<1@h>\tabcd", "SPOP3APOPChk(07|taro|<1@h>|abcd)"},
        {"DELENote\t07\tabc", "SPOP3DeleNote(07|abc)"},
        {"RenewReq\t07", "SPOP3RenewReq(07)"},
        {"LoginRefused\t07\ttaro\tnobody", "SPOP3LoginRefused(07|taro|nobody)"},
        {"SSMTP\tOK\t2", "SSMTPActiveSet(OK|2)"},
        {"RECVNote\t2\ta@b\t/st/送信/x.eml", "SSMTPRecvNote(2|a@b|/st/送信/x.eml)"},
        {"RECVEnd\t2\t/st/送信/SSM1.TMP\tOK", "SSMTPRecvEnd(2|/st/送信/SSM1.TMP)"},
    };
    for (const Case& c : cases) {
        // A new recorder for each line, so calls cannot pile up from one case to the next.
        RecordingHandlers h;
        ProxyEngineLines::KivoSockComChk(QString::fromUtf8(c.line), h);
        // Must hold before calls[0] is read, and it also shows that no second handler was called
        // for the same line.
        ASSERT_EQ(h.calls.size(), 1) << c.line;
        EXPECT_EQ(h.calls[0], QString::fromUtf8(c.call)) << c.line;
    }
}

TEST(EngineLineDispatchTest, UnknownWordsAreDropped) {
    // Near misses: a known word with a letter too many, the mere beginning of one, and lines whose
    // first field is empty. The first word has to match as a whole.
    for (const char* line : {"MAILNoteX\t3", "", "Active\t3", "\t\t", "UIDL"}) {
        RecordingHandlers h;
        ProxyEngineLines::KivoSockComChk(QString::fromUtf8(line), h);
        EXPECT_TRUE(h.calls.isEmpty()) << line;
    }
}

TEST(EngineAnswersTest, AnswerLines) {
    using namespace EngineAnswers;
    EXPECT_EQ(Result("07", true), "RES\t07\tOK");
    // The optional last number adds a field just when it is given, as the next line shows with 30.
    EXPECT_EQ(LoginResult("3", true, 55), "RES\t3\tOK\t55");
    EXPECT_EQ(LoginResult("3", true, 55, 30), "RES\t3\tOK\t55\t30");
    // A refused login tells no counts: the 55 becomes 0 and the 30 is left out.
    EXPECT_EQ(LoginResult("3", false, 55, 30), "RES\t3\tNG\t0");
    // The text follows a refusal as well as a success, so the engine gets the reason along with
    // NG.
    EXPECT_EQ(FilingResult("3", false, "登録できません"), "RES\t3\tNG\t登録できません");
    EXPECT_EQ(FilingResult("3", true, "new", "0123abcd"), "RES\t3\tOK\tnew\t0123abcd");
    // Without the last argument the line ends after the text, with no tab behind it.
    EXPECT_EQ(FilingResult("3", true, "waits"), "RES\t3\tOK\twaits");
    // Here the empty last argument does keep its tab, so a decision line has four fields in both
    // cases below.
    EXPECT_EQ(UidlDecision("5", kGetTop, ""), "UIDLCHK\t5\tGETTop\t");
    EXPECT_EQ(HeaderDecision("5", kGetAndDel, "0123"), "MAILCHK\t5\tGETandDEL\t0123");
}

}  // namespace

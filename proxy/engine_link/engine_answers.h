// The main program's answers to the engine's requests. Each is logged as a
// main-program line and sent from slot 0 to slot 3 at once: no pieces, no
// wait, no check that the engine runs (a lost answer runs into the engine's
// own 15-second limit).
#pragma once

#include <QString>

#include <functional>

namespace EngineAnswers {

// "RES", SockNo, "OK"/"NG".
QString Result(const QString& sockNo, bool ok);
// "RES", SockNo, "OK"/"NG", the maildrop list's handle (0 with "NG"), and
// with "OK" the minutes the login holds for sending from the client's local
// account (POP before SMTP).
QString LoginResult(const QString& sockNo, bool ok, qint64 listHandle, int holdMinutes = 0);
// "RES", SockNo, "OK"/"NG", a notice for the log, and with "OK" the MSID the
// handed-in mail is to be stored under (none: the same mail waits already).
QString FilingResult(const QString& sockNo, bool ok, const QString& notice, const QString& msid = QString());
// "UIDLCHK"/"MAILCHK", SockNo, the fetch verb, MSID (may be empty).
QString UidlDecision(const QString& sockNo, const QString& verb, const QString& msid);
QString HeaderDecision(const QString& sockNo, const QString& verb, const QString& msid);

// The fetch verbs as the engine reads them.
inline const QString kGet = QStringLiteral("GET");
inline const QString kGetAndDel = QStringLiteral("GETandDEL");
inline const QString kDel = QStringLiteral("DEL");
inline const QString kHoryu = QStringLiteral("HORYU");
inline const QString kGetTop = QStringLiteral("GETTop");

// Logs the line and sends it to the engine; not when it answers a line of
// an engine that has ended.
void Send(const QString& line);

// Held while an engine line is handled; ended() tells, whenever an answer
// goes out, whether the engine that sent the line has ended. Such answers
// are logged, never sent: the engine started in its place numbers its
// sessions anew, and one of them waiting for an answer would take the ended
// one's as its own (a login checked for another member, say).
class AnsweringLine {
public:
    explicit AnsweringLine(std::function<bool()> ended);
    ~AnsweringLine();
    AnsweringLine(const AnsweringLine&) = delete;
    AnsweringLine& operator=(const AnsweringLine&) = delete;

    bool engineEnded() const { return ended_ && ended_(); }

private:
    std::function<bool()> ended_;
    const AnsweringLine* outer_;
};

}  // namespace EngineAnswers

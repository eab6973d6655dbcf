// The local POP3 server's dialogue apart from the network: the answer to each
// command, and which requests go to the main program and when. The
// connection feeds it the lines it reads; its port sends, serves files and
// asks the main program.
//
// Deletions follow the UPDATE state of RFC 1939: DELE marks a message, RSET
// takes the marks back, and only QUIT hands the marked messages to the main
// program (one DELENote each) before the sign-off. A connection that ends
// without QUIT deletes nothing.
//
// A command the server does not offer (LAST, XTND, AUTH) is answered "-ERR"
// and the session stays where it was, as RFC 1939 has it; CAPA lists what it
// offers (RFC 2449). QUIT before the login ends the session unanswered by a
// sign-off.
#pragma once

#include "foundation/channel/list_snapshot.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

class QFile;
struct Pop3Command;

namespace Pop3ServerDialogue {

enum State : int { Authorisation = 4, UserGiven = 5, Transaction = 6, Finished = 99 };

// What the dialogue needs of its connection.
class Port {
public:
    virtual ~Port() = default;
    // Sends bytes to the client (more: the rest of an answer begun); false
    // when the connection failed.
    virtual bool send(const QByteArray& bytes, bool more) = 0;
    // Sends the lead, then the file with stuffing and terminator: whole when
    // bodyLines is below 0, else its header and that many body lines.
    virtual bool sendFile(QFile& file, int bodyLines, const QByteArray& lead) = 0;
    // Sends a request (its fields) to the main program and waits for the
    // answer: whether it came, accepted, the list box the answer named (0
    // for none), and the minutes an accepted login holds for sending mail
    // (0: none given).
    struct Answer {
        bool answered = false;
        bool accepted = false;
        qint64 listBox = 0;
        int holdMinutes = 0;
    };
    virtual Answer ask(const QStringList& request) = 0;
    // Waits until a login of the user may be checked; false: refused
    // unchecked (too many of its client's account wait before it) or the
    // engine ends.
    virtual bool loginMayBeChecked(const QString&) { return true; }
    // What the main program's check of a login of the user said.
    virtual void loginChecked(const QString&, const Answer&) {}
    // The maildrop of a list box the main program named.
    virtual QVector<ListSnapshot::Item> maildrop(qint64 listBox) = 0;
    virtual void log(const QString& text) = 0;
};

// The greeting's time stamp for the present time.
QByteArray TimeStamp();

class Dialogue {
public:
    Dialogue(Port& port, int sockNo, QString workFolder, QByteArray stamp);

    // Sends the greeting with the stamp.
    bool greet();
    // Answers one command line as read; false when the connection failed.
    bool answer(const QByteArray& line);
    int state() const { return state_; }

private:
    bool reply(const QByteArray& bytes) { return port_.send(bytes, false); }
    bool authorisation(const Pop3Command& cmd);
    bool userGiven(const Pop3Command& cmd);
    bool transaction(const Pop3Command& cmd);
    bool login(const QStringList& request);
    bool listing(bool uidl);
    bool serve(const Pop3Command& cmd);
    bool signOff();
    bool inRange(qint64 n) const { return n >= 1 && n <= qint64(maildrop_.size()); }
    const ListSnapshot::Item& item(qint64 n) const { return maildrop_[qsizetype(n - 1)]; }
    QString no() const { return QString::number(sockNo_); }

    Port& port_;
    int sockNo_;
    QString workFolder_;
    QByteArray stamp_;
    int state_ = Authorisation;
    QString user_;
    QVector<ListSnapshot::Item> maildrop_;
    qint64 octets_ = 0;
    std::vector<bool> marked_;  // per message: DELE came, no RSET since
};

}  // namespace Pop3ServerDialogue

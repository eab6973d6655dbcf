// A family member's own mail client taking the member's mail through the
// station's local POP3: Python's poplib, retrieving and deleting every
// message, each into a new file (a mail served twice is kept twice), or
// fetchmail with its plain poll line. What it took is counted by Message-ID.
#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace kivotest {

class MemberClient {
public:
    enum class Kind { Poplib, Fetchmail };

    MemberClient(Kind kind, int pop3Port, const QString& user, const QString& password);

    // Why the client cannot run here (its tool is not installed); empty when it can.
    QString unavailableReason() const;
    // One session: every mail the station serves is taken. Whether it took any.
    bool take();
    // How many times the client holds each mail, by its Message-ID.
    QMap<QString, int> held() const;

private:
    Kind kind_;
    int port_;
    QString user_;
    QString password_;
    QString python_;
    QString fetchmail_;
    QProcessEnvironment environment_;
    QTemporaryDir out_;
    QTemporaryDir work_;
};

}  // namespace kivotest

// Kill-and-rebuild rounds over a station of its own: a child works on the
// boxes as the mailbox window does and is killed at a seeded step or time;
// then the consistency rebuild runs and the boxes are checked against the
// mails taken before. Shared by the kill test and its bench-style loop.
#pragma once

#include <QString>
#include <QStringList>

namespace killrounds {

// The kill points: what the child was doing when it died.
inline const QStringList kKillOps = {QStringLiteral("move"), QStringLiteral("pack"), QStringLiteral("delete"),
                                     QStringLiteral("import"), QStringLiteral("save")};

struct Finding {
    int killStep = 0;        // the child's step it died at (0: none)
    long long killUs = 0;    // or the microseconds after its start
    bool killed = false;     // false when the child ended first
    int lost = 0;            // mails taken before and in no box after
    int twice = 0;           // mails in more than one file
    int rowless = 0;         // mail files without a row in their box
    int fileless = 0;        // rows without their file, or a row twice
    int unknown = 0;         // mails in the boxes that were never there
    QString error;           // the set-up or the rebuild failed
    bool sound() const { return error.isEmpty() && lost + twice + rowless + fileless + unknown == 0; }
    QString text() const;
};

// A station prepared once per kill point and copied for each round.
class KillStation {
public:
    // mails: how many the box the child works on holds.
    KillStation(const QString& op, int mails);
    ~KillStation();
    KillStation(const KillStation&) = delete;
    KillStation& operator=(const KillStation&) = delete;

    QString error() const { return error_; }
    // One round with its own seed: copy, kill, rebuild, check.
    Finding round(unsigned seed);

private:
    struct Private;
    Private* d_;
    QString error_;
};

}  // namespace killrounds

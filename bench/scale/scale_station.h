// A family's station of the scale bench: n real-shaped mails (the family
// generator's) in each of 受信 and 受信済, filled through the station's own
// import on the build tree's disk, with one master account; beside it the
// same mails in a maildir of Dovecot's (INBOX and Received).
#pragma once

#include "bench/bench_dovecot.h"

#include <QProcessEnvironment>
#include <QString>

#include <memory>

class ScaleStation {
public:
    // Dovecot's box of the mails of 受信済.
    static inline const QString kReceivedBox = QStringLiteral("Received");

    // folder ends in "/" and is the station's own; with dovecotFolder (beside
    // it: Dovecot's user passes through their common parent) the maildir is
    // filled too.
    ScaleStation(const QString& folder, int mails, const QString& dovecotFolder);

    // The mails generated, imported and Dovecot's index built; false with a
    // line on stdout when a part failed.
    bool build();
    // A station built here before (by a run that kept it) taken up as it
    // is: false when there is none.
    bool reuse();

    int mails() const { return mails_; }
    // The program folder (KIVO_PROGRAM_FOLDER), ending in "/".
    QString programFolder() const { return folder_ + QStringLiteral("station/"); }
    QString settingsFolder() const { return folder_ + QStringLiteral("settings/"); }
    // The mails of 受信 whose text holds the search word.
    int holdingWord() const { return holdingWord_; }
    BenchDovecot::Maildir* dovecot() const { return dovecot_.get(); }

    // This process works on this station from now on (data and settings folders).
    void enter() const;
    // What a program started for this station inherits.
    QProcessEnvironment environment(const QString& runtimeFolder) const;

private:
    bool importBox(int box, int first);

    QString folder_;
    int mails_;
    int holdingWord_ = 0;
    std::unique_ptr<BenchDovecot::Maildir> dovecot_;
};

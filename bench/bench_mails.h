// The mails the mail benchmarks move: a header of the caller's, then lines of
// text up to 18 to 22 KB, some beginning with "." so that stuffing is put on
// and taken off.
#pragma once

#include <QByteArray>
#include <QRandomGenerator>

namespace BenchMails {

inline QByteArray WithBody(QRandomGenerator& random, QByteArray header) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,.";
    const qsizetype size = 18000 + random.bounded(4000);
    while (header.size() < size) {
        QByteArray line(20 + random.bounded(56), Qt::Uninitialized);
        for (char& c : line) c = kLetters[random.bounded(int(sizeof kLetters) - 1)];
        if (random.bounded(20) == 0) line.prepend('.');
        header += line + "\r\n";
    }
    return header;
}

}  // namespace BenchMails

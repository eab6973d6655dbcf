// Opening mail: mails opened into their display files, against Python's
// email package parsing and decoding the same mails in the same run. Two
// measures: 5,000 generated mails (plain Japanese text, alternative, mixed
// with a picture), and a real-shaped corpus, Python's own e-mail test mails
// (Debian's libpython3.11-testsuite, LF line ends, many small multiparts)
// repeated to about 5,000. Each prints mails per second and the median of
// the rounds' ratios of our time to Python's (goal: at most 0.5). Run from a
// Release build.
#include "bench/bench_rounds.h"
#include "foundation/channel/companion_record.h"
#include "foundation/tables/table.h"
#include "maillib/mime/display_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kMails = 5000;
constexpr int kRounds = 5;

const QString kSource = QStringLiteral(KIVO_SOURCE_DIR);

// Seconds Python takes, or a negative number when it cannot run.
double pythonRound(const QStringList& mails) {
    QProcess python;
    python.start(QStringLiteral("python3"), {kSource + QStringLiteral("/bench/mime/python_parse.py")});
    if (!python.waitForStarted()) return -1;
    python.write(mails.join(u'\n').toUtf8() + '\n');
    python.closeWriteChannel();
    if (!python.waitForFinished(600000) || python.exitCode() != 0) return -1;
    return python.readAllStandardOutput().trimmed().toDouble();
}

double ourRound(const QStringList& mails, const QString& work) {
    // Every round parses: the display files of the round before are gone.
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : mails) {
        MailEasyOutModule::MailViewRecord view;
        view.SrcFile = path;
        view.NoUI = -1;
        Table parts;
        view.TmpList = &parts;
        CompanionRecord record;
        if (MailEasyOutModule::MailFileOpen(view, record) != -1) return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

bool makeGenerated(const QString& folder) {
    QProcess make;
    make.start(QStringLiteral("python3"), {kSource + QStringLiteral("/tests/maillib/mime/fixtures/make_mime_corpus.py"),
                                           folder, QString::number(kMails)});
    if (make.waitForFinished(600000) && make.exitCode() == 0) return true;
    std::fprintf(stderr, "python3 could not make the mails: %s\n", make.readAllStandardError().constData());
    return false;
}

// Python's e-mail test mails as Debian installs them, copied round after
// round under names of their own until there are about kMails.
bool makeRealShaped(const QString& folder) {
    const QString data = QStringLiteral("/usr/lib/python3.11/test/test_email/data");
    const QStringList names = QDir(data).entryList({QStringLiteral("msg_*.txt")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "Python's e-mail test mails are missing (libpython3.11-testsuite)\n");
        return false;
    }
    const qsizetype copies = qMax<qsizetype>(1, (kMails + names.size() / 2) / names.size());
    for (qsizetype copy = 0; copy < copies; ++copy) {
        for (const QString& name : names) {
            const QString target = QStringLiteral("%1/real-%2-%3").arg(folder).arg(copy, 3, 10, QChar(u'0')).arg(name);
            if (!QFile::copy(data + u'/' + name, target)) return false;
        }
    }
    return true;
}

// Runs one measure over the mails of folder; false when a round fails.
bool measure(const char* label, const QString& folder, const QString& work) {
    QStringList mails;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) mails << folder + u'/' + name;
    qint64 bytes = 0;
    for (const QString& path : mails) bytes += QFileInfo(path).size();

    Rounds ours, theirs;
    std::printf("%s: %lld mails (%.1f MB)\n", label, static_cast<long long>(mails.size()), bytes / 1e6);
    for (int round = 0; round < kRounds; ++round) {
        const double us = ourRound(mails, work);
        const double them = pythonRound(mails);
        if (us < 0 || them <= 0) {
            std::fprintf(stderr, "round %d failed (ours %.3f, python %.3f)\n", round + 1, us, them);
            return false;
        }
        ours.add(us);
        theirs.add(them);
        std::printf("  round %d: ours %.3f s, python %.3f s\n", round + 1, us, them);
        std::fflush(stdout);
    }
    const Rounds ratios = ours.over(theirs);
    std::printf("  ours %.3f s (%.0f mails/s)  python email %.3f s (%.0f mails/s)\n", ours.median(),
                mails.size() / ours.median(), theirs.median(), mails.size() / theirs.median());
    std::printf("  %s: median ratio %.2f over %d rounds, spread %.2f-%.2f  (goal <= 0.50)\n", label, ratios.median(),
                kRounds, ratios.min(), ratios.max());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    qputenv("KIVO_PROGRAM_FOLDER", folder.path().toUtf8() + '/');
    const QString work = folder.filePath(QStringLiteral("WORK"));
    const QString generated = folder.filePath(QStringLiteral("generated"));
    const QString real = folder.filePath(QStringLiteral("real"));
    QDir().mkpath(generated);
    QDir().mkpath(real);
    if (!makeGenerated(generated) || !makeRealShaped(real)) return 1;
    if (!measure("generated mails", generated, work)) return 1;
    if (!measure("real-shaped mails", real, work)) return 1;
    return 0;
}

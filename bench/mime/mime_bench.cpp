// Opening mail: 5,000 generated mails (plain Japanese text, alternative,
// mixed with a picture) opened into their display files, against Python's
// email package parsing and decoding the same mails in the same run. Prints
// mails per second and the ratio of our time to Python's, median of the
// rounds (goal: at most 0.5). Run from a Release build.
#include "foundation/channel/companion_record.h"
#include "foundation/tables/table.h"
#include "maillib/mime/display_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMails = 5000;
constexpr int kRounds = 5;

const QString kSource = QStringLiteral(KIVO_SOURCE_DIR);

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    qputenv("KIVO_PROGRAM_FOLDER", folder.path().toUtf8() + '/');
    const QString mailFolder = folder.filePath(QStringLiteral("mails"));
    QDir().mkpath(mailFolder);
    QProcess make;
    make.start(QStringLiteral("python3"), {kSource + QStringLiteral("/tests/maillib/mime/fixtures/make_mime_corpus.py"),
                                           mailFolder, QString::number(kMails)});
    if (!make.waitForFinished(600000) || make.exitCode() != 0) {
        std::fprintf(stderr, "python3 could not make the mails: %s\n", make.readAllStandardError().constData());
        return 1;
    }
    QStringList mails;
    for (const QString& name : QDir(mailFolder).entryList(QDir::Files, QDir::Name)) mails << mailFolder + u'/' + name;
    qint64 bytes = 0;
    for (const QString& path : mails) bytes += QFileInfo(path).size();

    std::vector<double> ours, theirs, ratios;
    for (int round = 0; round < kRounds; ++round) {
        const double us = ourRound(mails, folder.filePath(QStringLiteral("WORK")));
        const double them = pythonRound(mails);
        if (us < 0 || them <= 0) {
            std::fprintf(stderr, "round %d failed (ours %.3f, python %.3f)\n", round + 1, us, them);
            return 1;
        }
        ours.push_back(us);
        theirs.push_back(them);
        ratios.push_back(us / them);
        std::printf("round %d: ours %.3f s, python %.3f s\n", round + 1, us, them);
    }
    const double us = median(ours);
    std::printf("MIME open, %lld mails (%.1f MB), median of %d rounds\n", static_cast<long long>(mails.size()),
                bytes / 1e6, kRounds);
    std::printf("ours %.3f s (%.0f mails/s)  python email %.3f s (%.0f mails/s)  ratio %.2f (goal <= 0.5)\n", us,
                mails.size() / us, median(theirs), mails.size() / median(theirs), median(ratios));
    return 0;
}

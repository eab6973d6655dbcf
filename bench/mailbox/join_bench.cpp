// Joins a 20 MB mail split in 20 message/partial parts (the join with its
// import into 受信) and compares it with Python's email package reading the
// same parts and writing the joined body.
#include "bench/bench_regist_floor.h"
#include "bench/bench_rounds.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/regist/mail_file_regist.h"
#include "maillib/regist/regist_prompts.h"
#include "mailbox/join/mail_partial.h"
#include "proxy/core/main_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Builds a station with empty mail tables, registers the generated parts into one box and then
// times the join into another. Two boxes with similar names are in play: kReceived holds the parts
// and keeps them for all rounds, while kReceive takes the joined mail and is emptied before each
// round. Python is timed on the part files themselves, as a child process that starts anew each
// round. Prompts and hooks are installed before the first registration and reset at the end.
constexpr int kJoinParts = 20;
constexpr qsizetype kJoinBytes = 20 * 1000 * 1000;
constexpr int kJoinRounds = 5;

// With headersonly the parser leaves the body as one string, so the parts are strung together
// without being parsed further. The surrogateescape handler turns bytes above 127 back into what
// they were in the file. The first argument is the output path, the rest are the parts in order.
const char* const kPythonJoin = R"py(
import sys, email.parser
parser = email.parser.BytesParser()
out = open(sys.argv[1], "wb")
for path in sys.argv[2:]:
    with open(path, "rb") as f:
        out.write(parser.parse(f, headersonly=True).get_payload().encode("ascii", "surrogateescape"))
out.close()
)py";

// The parts belong together by their common id and are ordered by number. The total of 20 is
// written into the text, here and in the subject, so it must be changed along with kJoinParts.
QByteArray joinPart(int n, const QByteArray& payload) {
    return "From: mother@family.example.jp\r\nTo: child@family.example.jp\r\n"
           "Date: Tue, 1 Dec 2026 10:00:00 +0900\r\nMessage-Id: <part" +
           QByteArray::number(n) + ".bench@family.example.jp>\r\nSubject: big (" + QByteArray::number(n) +
           "/20)\r\nMIME-Version: 1.0\r\nContent-type: message/partial; id=\"big.bench@family.example.jp\"; number=" +
           QByteArray::number(n) + "; total=20\r\nContent-Transfer-Encoding: 7bit\r\n\r\n" + payload;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(BenchRegist::DiskFolderPattern(QStringLiteral("join")));
    const QString station = dir.filePath(QStringLiteral("station/"));
    qputenv("KIVO_PROGRAM_FOLDER", station.toUtf8());
    QDir().mkpath(station);
    MailFolderSet(station);
    QDir().mkpath(WorkFolder());
    std::unique_ptr<Table> tables[MailBoxes::kLastMail + 1];
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
        tables[box] = std::make_unique<Table>();
        AllDEF::SetTableColumns(TableKinds::kMail, *tables[box]);
        RegisterTable(box, tables[box].get());
    }
    RegistPrompts prompts;
    // Fixed answers stand in for these two questions, so that no dialog holds up the run.
    prompts.runSkip = [](const QString&, int) { return 5; };
    InstallRegistPrompts(prompts);
    MainProgramHooks hooks;
    hooks.msgYesNo = [](const QString&, int, int) { return 7; };
    InstallMainProgramHooks(hooks);
    MainState::PopUpShownBox = -1;

    // The parts, registered into 受信済.
    const QString source = dir.filePath(QStringLiteral("parts/"));
    QDir().mkpath(source);
    QStringList partFiles;
    QByteArray line = "0123456789 the body of a very large family mail, line after line of it ...\r\n";
    const qsizetype perPart = kJoinBytes / kJoinParts;
    for (int n = 1; n <= kJoinParts; ++n) {
        QByteArray payload;
        // The first part's body opens with the headers of the enclosed mail, as message/partial
        // lays down; the other parts carry on with bare text.
        if (n == 1)
            payload = "Message-Id: <big.bench@family.example.jp>\r\nSubject: big\r\nMIME-Version: 1.0\r\n"
                      "Content-type: text/plain; charset=us-ascii\r\nContent-Transfer-Encoding: 7bit\r\n\r\n";
        while (payload.size() < perPart) payload += line;
        partFiles << source + QStringLiteral("p%1").arg(n);
        BenchRegist::PlainWrite(partFiles.last(), joinPart(n, payload));
        // The record and the answer are made anew for each part, so nothing carries over from the
        // one before.
        MailRegistRecord record;
        std::int32_t answer = 6;
        MailModule::MailFileRegist(*tables[MailBoxes::kReceived], MailBoxes::kReceived, record, partFiles.last(), 0, -1,
                                   0, QString(), answer);
    }

    Table& receive = *tables[MailBoxes::kReceive];
    const double ours = BenchRounds::Median(
        kJoinRounds,
        [&] {
            // Rows count from 1, and going from the last to the first keeps a removal from
            // shifting those still to come. The file goes before its row, because the row holds
            // its name.
            for (int r = receive.rowCount(); r >= 1; --r) {
                QFile::remove(MailBoxPath(MailBoxes::kReceive) + receive.cell(r, MailRow::kMessageId));
                receive.removeRow(r);
            }
            QDir(WorkFolder()).removeRecursively();
            return QDir().mkpath(WorkFolder());
        },
        [&] {
            // Starts from the first row of the parts' box. The round counts only if exactly one
            // mail arrived and its file has the full size; a join that lost a part would be about
            // 1 MB short.
            MailJoin::MailPartial(*tables[MailBoxes::kReceived], 1, {});
            return receive.rowCount() == 1 &&
                   QFileInfo(MailBoxPath(MailBoxes::kReceive) + receive.cell(1, MailRow::kMessageId)).size() >=
                       kJoinBytes;
        });

    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString joined = dir.filePath(QStringLiteral("python-joined"));
    // Without python3 the time is set to -1, which the check below reports as a failure. Opening
    // the output for writing empties it, so there is nothing to prepare between rounds.
    const double peer = python.isEmpty() ? -1
                                         : BenchRounds::Median(
                                               kJoinRounds, [] { return true; },
                                               [&] {
                                                   return QProcess::execute(python, QStringList{QStringLiteral("-c"),
                                                                                                QString::fromLatin1(kPythonJoin),
                                                                                                joined} +
                                                                                        partFiles) == 0;
                                               });
    // The registry lets go of the tables before they are destroyed at the end of main.
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) RegisterTable(box, nullptr);
    InstallRegistPrompts({});
    InstallMainProgramHooks({});

    std::printf("join: %d parts of %.0f MB, joined and imported into 受信; median of %d rounds\n", kJoinParts,
                kJoinBytes / 1e6, kJoinRounds);
    if (ours < 0 || peer < 0) {
        std::printf("join failed (ours %.3f s, python %.3f s)\n", ours, peer);
        return 1;
    }
    std::printf("join %.3f s  python email %.3f s  median ratio %.2f\n", ours, peer, ours / peer);
    return 0;
}

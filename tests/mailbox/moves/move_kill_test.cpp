/*
 * Checks that a process dying in the middle of a move, pack or delete run loses no mail. The mails
 * are registered once and kept with their index in a temporary folder, from which each case fills
 * a fresh set of boxes. A child process then works on those boxes and dies on the way. SHA-256
 * digests of all box folders, taken before and after, are compared as sets, so neither the box nor
 * the file name of a mail matters.
 */
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/regist/mail_file_regist.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/mailbox/moves/move_station.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

namespace {

constexpr int kKillMails = 1000;

QByteArray Sha256(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// The digests of every mail in the box folders: plain files as they are,
// archives by the member they hold. Index files are no mails.
QSet<QByteArray> MailDigests() {
    QSet<QByteArray> digests;
    for (int box = 0; box <= MailBoxes::kLastMail; ++box) {
        const QString folder = MailBoxPath(box);
        const QString index = QFileInfo(TableFileName(box)).fileName();
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            // The index is rewritten as rows change, so its digest would differ without any mail
            // being lost.
            if (name == index) continue;
            if (!name.endsWith(QStringLiteral(".lzh"))) {
                digests.insert(Sha256(kivotest::FileBytes(folder + name)));
                continue;
            }
            // A fresh folder for each archive keeps the members of one from being counted for
            // another.
            QTemporaryDir scratch;
            const QString out = scratch.path() + QLatin1Char('/');
            // Any answer but -1 skips the archive, so a mail held only by a half-written archive
            // counts as lost.
            if (MailEasyOutModule::LzhExtract(0, folder + name, out, 0, QStringLiteral(".lzh")) != -1) continue;
            for (const QString& member : QDir(out).entryList(QDir::Files))
                digests.insert(Sha256(kivotest::FileBytes(out + member)));
        }
    }
    return digests;
}

// Copies the mail files and the index of the template into box.
void FillBox(int box, const QString& folder, const QString& index) {
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        // The template's index bears the name of the 受信 table, so it is renamed for the box being
        // filled.
        const QString target = name == index ? TableFileName(box) : MailBoxPath(box) + name;
        // A failed assertion leaves only this helper; the count of digests in the test then stops
        // a short fill.
        ASSERT_TRUE(QFile::copy(folder + name, target)) << target.toStdString();
    }
}

TEST(MoveKill, AKillInTheMiddleLeavesEveryMailInABoxFolder) {
    // The mails, registered once through the registration into 受信.
    QTemporaryDir prepared;
    const QString folder = prepared.path() + QLatin1Char('/');
    const QString index = QFileInfo(TableFileName(MailBoxes::kReceive)).fileName();
    {
        kivotest::StationBoxes boxes;
        ASSERT_EQ(kivotest::RegisterReceivedMails(boxes, kKillMails).size(), kKillMails);
        for (const QString& name : QDir(MailBoxPath(0)).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(MailBoxPath(0) + name, folder + name));
    }
    struct Case {
        const char* op;
        int box;     // where the mails start
        int target;  // where they go
    } cases[] = {{"move", MailBoxes::kReceive, MailBoxes::kReceived},
                 {"pack", MailBoxes::kReceived, MailBoxes::kPacked},
                 {"delete", MailBoxes::kReceive, MailBoxes::kDeleted}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        kivotest::StationBoxes boxes;
        FillBox(c.box, folder, index);
        const QSet<QByteArray> before = MailDigests();
        // Each mail's text holds its own number, so 1000 mails give 1000 different digests.
        ASSERT_EQ(before.size(), kKillMails);
        QProcess child;
        child.start(kivotest::TestProgram(QStringLiteral("move_child")), {QLatin1String(c.op), QStringLiteral("500")});
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "killed in the middle";
        EXPECT_FALSE(child.readAllStandardOutput().contains("done"));
        const QSet<QByteArray> after = MailDigests();
        // This is a subset test: a mail caught in both boxes counts once, and a partly written
        // extra file does no harm.
        EXPECT_TRUE(after.contains(before)) << (before - after).size() << " mails lost";
        // Some mails went before the kill, so the run really was in the middle.
        EXPECT_GT(QDir(MailBoxPath(c.target)).entryList(QDir::Files).size(), 100);
    }
}

}  // namespace

// What the registration and import benchmarks share: their folder (on the
// build tree's disk, as a station's data folder is on a real disk), the
// mails they register, and their floor: the same files copied whole and the
// same index lines appended, waiting for the disk as the measured side does.
#pragma once

#include "foundation/files/base_file_data.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/rows/mail_row.h"
#include "platform/cp932.h"
#include "platform/file_sync.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

namespace BenchRegist {

// The pattern of a QTemporaryDir beside the benchmark program, on the file
// system of the build tree: a real disk, as a station's data folder is on.
inline QString DiskFolderPattern(const QString& name) {
    return QCoreApplication::applicationDirPath() + u'/' + name + QStringLiteral("-bench-XXXXXX");
}

// The set-up's files (and the floor's copies) are written without waiting
// for the disk.
inline void PlainWrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// Mail i of the set: a header of a few fields and 20 to 100 lines of body.
inline QByteArray Mail(int i, QRandomGenerator& rng) {
    static const QStringList subjects = {QStringLiteral("お知らせ"), QStringLiteral("会議の件"),
                                         QStringLiteral("資料送付"), QStringLiteral("Re: 来週の予定"),
                                         QStringLiteral("weekly report"), QStringLiteral("【重要】ご確認ください")};
    QByteArray m;
    m += "Received: from mx" + QByteArray::number(rng.bounded(50)) + ".example.net by pop.example.jp\r\n";
    m += "From: user" + QByteArray::number(rng.bounded(400)) + "@example.co.jp\r\n";
    m += "To: me@home.example.jp\r\n";
    m += "Subject: " + Cp932::encode(subjects[i % subjects.size()]) + ' ' + QByteArray::number(i) + "\r\n";
    m += "Date: Mon, 7 Dec 2026 " + QByteArray::number(10 + i % 10) + ":" + QByteArray::number(10 + i % 50) +
         ":00 +0900\r\n";
    m += "Message-Id: <" + QByteArray::number(i) + ".bench@example.co.jp>\r\n";
    m += "X-Mailer: BenchMailer 1.0\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n\r\n";
    const int lines = 20 + rng.bounded(80);
    for (int l = 0; l < lines; ++l) m += "This is line " + QByteArray::number(l) + " of the body of the mail.\r\n";
    return m;
}

// How the floor waits for the disk: once a file (each copy lasting when
// written, as a registration of one mail is) or once at the end of the run
// (as an import of many is).
enum class FloorSync { EachFile, Once };

// The floor in seconds: file i copied whole into folder under the MSID of
// row i + 1 of table, and that row's index line appended to one file.
inline double CopyAppendFloor(const QStringList& files, const Table& table, const QString& folder,
                              FloorSync sync = FloorSync::EachFile) {
    QStringList lines;
    for (int row = 1; row <= table.rowCount(); ++row) {
        QString line;
        TableFile::RowLine(table, row, line);
        lines << line;
    }
    QDir().mkpath(folder);
    const QString index = folder + QStringLiteral("index.inf");
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < files.size(); ++i) {
        QByteArray bytes;
        BaseModule::MyFileReadRange(files[i], bytes, 0, 0);
        const QString target = folder + table.cell(i + 1, MailRow::kMessageId);
        // A floor that wrote nothing is no floor.
        if (sync == FloorSync::EachFile) {
            if (!BaseModule::MyFileWrite(target, bytes)) return -1;
        } else {
            PlainWrite(target, bytes);
        }
        if (!BaseModule::MyFileAppend(index, Cp932::encode(lines.value(i)))) return -1;
    }
    if (sync == FloorSync::Once) FileSync::SyncFileSystem(folder);
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace BenchRegist

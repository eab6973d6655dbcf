/*
 * Makes repeatable test contents and runs outside programs, handing the results back as plain
 * bytes for a test to compare. The contents come from generators seeded by the caller, so equal
 * sizes and seeds give equal bytes on each run. Files and folders are read through the C library
 * instead of Qt, so that names which are not UTF-8 come through unchanged.
 */
#include "lha_samples.h"

#include "platform/native_path.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace lhasample {

QByteArray mailText(qsizetype size, quint32 seed) {
    static const char* const lines[] = {
        "いつもお世話になっております。見積書を添付いたしましたのでご確認ください。\r\n",
        "納期は発注後２週間、在庫品は翌営業日の出荷となります。ｶﾀﾛｸﾞ番号：ABC-123\r\n",
        "Please find the minutes of Tuesday's meeting below; reply by Friday.\r\n",
        "> On Mon, 14 Dec 2026 09:12:45 +0900, Sato Ichiro wrote:\r\n",
        "ご不明な点がございましたら、お気軽にお問い合わせください。\r\n",
        "TEL: 03-1234-5678 / FAX: 03-1234-5679 / info@example.co.jp\r\n",
        "UEsDBBQAAAAIAGNvbnRlbnRzLnhtbFBLAQIUABQAAAAIAGNvbnRlbnRzLnhtbA==\r\n",
    };
    QRandomGenerator random(seed);
    QByteArray text;
    text.reserve(size + 512);
    int mail = 0;
    // Whole mails are appended until the text is long enough; the last one may overshoot and is
    // cut by the truncate below, possibly inside a multi-byte character.
    while (text.size() < size) {
        text += "From: sato" + QByteArray::number(random.bounded(90)) + "@example.co.jp\r\nTo: yamada@example.jp\r\n";
        text += "Subject: =?ISO-2022-JP?B?GyRCOGVGfBsoQg==?= No." + QByteArray::number(++mail) + "\r\n";
        text += "Message-ID: <" + QByteArray::number(random.generate(), 16) + "@mail.example.co.jp>\r\n\r\n";
        // Five to 34 lines a mail. The bound 7 must equal the number of entries in lines.
        for (int n = 5 + random.bounded(30); n > 0; --n) text += lines[random.bounded(7)];
        text += "\r\n";
    }
    text.truncate(size);
    return text;
}

QByteArray noise(qsizetype size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes) b = static_cast<char>(random.bounded(256));
    return bytes;
}

bool installed(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

// An empty but present result means the program succeeded and printed nothing, so callers can test
// the optional as a plain yes or no.
std::optional<QByteArray> run(const QString& program, const QStringList& args, const QString& folder) {
    if (!installed(program)) return std::nullopt;
    QProcess process;
    process.setWorkingDirectory(folder);
    // A program that asks a question reads end of file here instead of waiting for an answer.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForStarted(10000)) return std::nullopt;
    if (!process.waitForFinished(100000)) {
        process.kill();
        process.waitForFinished(5000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    return process.readAllStandardOutput();
}

// Google Test wants letters, digits and underscores in a case name, unique within a suite: "lh5
// level 2" becomes "lh5_level_2", and labels differing in punctuation alone would clash.
std::string caseName(const char* label) {
    std::string name = label;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

QByteArray readRaw(const QByteArray& path) {
    QByteArray bytes;
    if (FILE* file = std::fopen(path.constData(), "rb")) {
        char buffer[65536];
        while (const size_t got = std::fread(buffer, 1, sizeof buffer, file)) bytes.append(buffer, static_cast<qsizetype>(got));
        std::fclose(file);
    }
    return bytes;
}

QList<QByteArray> namesIn(const QString& folder) {
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(NativePath(folder).constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") names.append(name);
        }
        ::closedir(dir);
    }
    // readdir promises no order, so the names are sorted to compare equal to a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace lhasample

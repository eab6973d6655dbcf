/*
 * Checks whole reads, range reads, writes and appends on real files in a temporary program folder.
 * The functions answer kTrue or kFalse, and the tests compare the buffer or the folder as well as
 * the answer. A refused MyFileRead leaves the caller's text as it was, whereas a refused
 * MyFileReadRange empties its buffer. A write that fails has to leave the old file whole and no
 * extra file beside it.
 */
#include "foundation/files/base_file_data.h"

#include "foundation/truth.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_program_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

using namespace BaseModule;

namespace {

// The test framework makes a new fixture for each test, so files put by one test are not there in
// the next.
class BaseFileData : public ::testing::Test {
protected:
    kivotest::TempProgramFolder station;
    QString path(const QString& relative) const { return station.file(relative); }
};

TEST_F(BaseFileData, ReadGivesTextOrBytes) {
    station.put(QStringLiteral("dengon.ini"), "\x93\xfa\x96\x7b\r\n");  // 日本 in CP932
    QString text = QStringLiteral("untouched");
    // The type of the second argument picks the overload: a QString gets the text decoded from
    // CP932, a QByteArray the bytes as they lie in the file. The line end is kept in both.
    EXPECT_EQ(MyFileRead(path(QStringLiteral("dengon.ini")), text), kTrue);
    EXPECT_EQ(text, QStringLiteral("日本\r\n"));
    QByteArray bytes;
    EXPECT_EQ(MyFileRead(path(QStringLiteral("dengon.ini")), bytes), kTrue);
    EXPECT_EQ(bytes, QByteArray("\x93\xfa\x96\x7b\r\n"));
}

TEST_F(BaseFileData, ReadRefusesMissingEmptyAndHiddenFiles) {
    station.put(QStringLiteral("empty.ini"), "");
    station.put(QStringLiteral(".hidden"), "x");
    for (const QString& name : {QStringLiteral("missing.ini"), QStringLiteral("empty.ini"), QStringLiteral(".hidden")}) {
        // Filled beforehand, so the check after the read shows that a refusal neither changed nor
        // cleared it.
        QString text = QStringLiteral("untouched");
        EXPECT_EQ(MyFileRead(path(name), text), kFalse) << name.toStdString();
        EXPECT_EQ(text, QStringLiteral("untouched"));
    }
}

// A named pipe where a file is named (a mail path, a table) would hold the
// reader in its open for good: it is refused at once, as a folder is.
TEST_F(BaseFileData, ReadRefusesAPipeAndAFolderWithoutWaiting) {
    const QString pipe = path(QStringLiteral("mail.eml"));
    // Opening a pipe to read normally blocks until someone opens it to write, and nobody does so
    // here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("folder.ini"))));
    for (const QString& name : {QStringLiteral("mail.eml"), QStringLiteral("folder.ini")}) {
        SCOPED_TRACE(name.toStdString());
        auto read = std::async(std::launch::async, [&] {
            QByteArray bytes;
            return MyFileRead(path(name), bytes) == kFalse && MyFileReadRange(path(name), bytes, 0, 3) == kFalse &&
                   bytes.isEmpty();
        });
        // A future from std::async waits for its thread when it is destroyed. Leaving with a read
        // still stuck would therefore hang the test, so the loop frees it before FAIL returns.
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let every stuck open go, so the test ends.
            while (read.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
                // With O_NONBLOCK this open fails at once if no reader is there, instead of
                // waiting in turn. If it succeeds, the reader's open returns and the close gives
                // it an end of file. The loop goes on because either of the two reads may be
                // stuck.
                const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) ::close(writer);
            }
            FAIL() << "the read waited on the pipe";
        }
        EXPECT_TRUE(read.get());
    }
}

TEST_F(BaseFileData, ReadRangeTable) {
    station.put(QStringLiteral("mail"), "0123456789");
    // Both ends count from 0 and are included, so 2 to 4 gives the three bytes "234". An end of 0
    // means up to the end of the file, and an end past it is cut: 8 to 20 gives "89". A start at
    // the size of 10, an end before the start and a negative start are refused.
    const struct {
        qint64 from, to;
        int truth;
        const char* bytes;
    } cases[] = {{2, 4, kTrue, "234"}, {3, 0, kTrue, "3456789"}, {0, 0, kTrue, "0123456789"},
                 {8, 20, kTrue, "89"}, {10, 12, kFalse, ""},        {5, 3, kFalse, ""},
                 {-1, 3, kFalse, ""}};
    for (const auto& c : cases) {
        // Starts with content, so a refused range passes only if the call clears it.
        QByteArray bytes("old");
        EXPECT_EQ(MyFileReadRange(path(QStringLiteral("mail")), bytes, c.from, c.to), c.truth) << c.from << ".." << c.to;
        EXPECT_EQ(bytes, QByteArray(c.bytes)) << c.from << ".." << c.to;
    }
    QByteArray bytes("old");
    EXPECT_EQ(MyFileReadRange(path(QStringLiteral("missing")), bytes, 0, 3), kFalse);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(BaseFileData, WriteReplacesTheWholeFile) {
    station.put(QStringLiteral("acount.ini"), "a much longer old content");
    EXPECT_EQ(MyFileWrite(path(QStringLiteral("acount.ini")), QByteArray("short")), kTrue);
    EXPECT_EQ(station.get(QStringLiteral("acount.ini")), QByteArray("short"));
    // The third argument limits the bytes taken: 3 of "abcdef" leaves "abc".
    EXPECT_EQ(MyFileWrite(path(QStringLiteral("acount.ini")), QByteArray("abcdef"), 3), kTrue);
    EXPECT_EQ(station.get(QStringLiteral("acount.ini")), QByteArray("abc"));
    EXPECT_EQ(MyFileWrite(path(QStringLiteral("acount.ini")), QByteArray()), kTrue);
    EXPECT_EQ(station.get(QStringLiteral("acount.ini")), QByteArray());
    // Hidden entries are listed too, so a temporary file left under a dot name would show.
    EXPECT_EQ(QDir(station.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("acount.ini")});
}

TEST_F(BaseFileData, FailedWriteKeepsTheOldFile) {
    station.put(QStringLiteral("box/index.inf"), "old index");
    {
        // The limit of 2 is below the nine bytes of "new index", so the write runs out of room
        // partway. The inner block ends the limit before the checks that follow.
        kivotest::FileSizeLimit diskFull(2);
        EXPECT_EQ(MyFileWrite(path(QStringLiteral("box/index.inf")), QByteArray("new index")), kFalse);
    }
    EXPECT_EQ(station.get(QStringLiteral("box/index.inf")), QByteArray("old index"));
    EXPECT_EQ(QDir(path(QStringLiteral("box"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(MyFileWrite(path(QStringLiteral("no/such/folder.ini")), QByteArray("x")), kFalse);
}

TEST_F(BaseFileData, AppendAddsAndCreates) {
    EXPECT_EQ(MyFileAppend(path(QStringLiteral("log.txt")), QByteArray("one\r\n")), kTrue);
    // A count of 5 takes "two" with its line end and leaves out the xx. The append before it had
    // to create the file.
    EXPECT_EQ(MyFileAppend(path(QStringLiteral("log.txt")), QByteArray("two\r\nxx"), 5), kTrue);
    EXPECT_EQ(station.get(QStringLiteral("log.txt")), QByteArray("one\r\ntwo\r\n"));
    EXPECT_EQ(MyFileAppend(path(QStringLiteral("no/such/log.txt")), QByteArray("x")), kFalse);
}

TEST_F(BaseFileData, APathWithANulWritesNothing) {
    station.put(QStringLiteral("acount.ini"), "accounts");
    // Taken as a C string, this path would end at the NUL and name acount.ini itself, so a write
    // passing it on unchecked would hit the accounts.
    const QString cut = path(QStringLiteral("acount.ini")) + QChar(0) + QStringLiteral(".bak");
    EXPECT_EQ(MyFileWrite(cut, QByteArray("x")), kFalse);
    EXPECT_EQ(MyFileAppend(cut, QByteArray("x")), kFalse);
    EXPECT_EQ(station.get(QStringLiteral("acount.ini")), QByteArray("accounts"));
}

}  // namespace

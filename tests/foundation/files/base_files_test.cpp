/*
 * Checks the functions that look for, copy, move and delete files and whole folders, on real
 * files. Each test gets a new program folder, station, and a second folder, outside, whose files
 * have to survive. Two rules run through the tests: copying or moving a single file does not
 * replace a target, and wildcard deletes, tree deletes and the targets of tree copies are confined
 * to the program folder. FolderTreeDelete and FolderTreeCopy can answer kTrue when they refuse as
 * well, so the tests look at the disk and not only at the answer.
 */
#include "foundation/files/base_files.h"

#include "foundation/text/base_module_texts.h"
#include "foundation/ui/msg_form.h"
#include "foundation/truth.h"
#include "tests/support/modal_driver.h"
#include "tests/support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace BaseModule;

namespace {

class BaseFiles : public ::testing::Test {
protected:
    kivotest::TempProgramFolder station;
    // A folder outside the program folder, standing for a user's other files.
    QTemporaryDir outside;

    QString path(const QString& relative) const { return station.file(relative); }
    QString outsidePath(const QString& relative) const { return outside.path() + QLatin1Char('/') + relative; }
    // Makes the parent folders first, because opening a file for writing does not create them. A
    // failed ASSERT_TRUE leaves only this helper, not the test that called it.
    static void putFile(const QString& full, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The marker text keeps a file that cannot be opened apart from an empty one when contents are
    // compared.
    static QByteArray getFile(const QString& full) {
        QFile f(full);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // QFileInfo::exists follows a link and is false when its target is gone, so the second check
    // counts the link itself.
    static bool exists(const QString& full) { return QFileInfo(full).exists() || QFileInfo(full).isSymLink(); }
    // Takes in hidden files and, through QDir::System, broken links, so that leftovers of either
    // kind show up in the comparisons.
    static QStringList entries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

TEST_F(BaseFiles, FileExistsTable) {
    station.put(QStringLiteral("box/plain.txt"), "x");
    station.put(QStringLiteral("box/.hidden"), "x");
    station.put(QStringLiteral("box/readonly.txt"), "x");
    QFile::setPermissions(path(QStringLiteral("box/readonly.txt")), QFile::ReadOwner);
    station.put(QStringLiteral("onlyhidden/.a"), "x");
    QDir().mkpath(path(QStringLiteral("box/sub")));

    // A plain name counts only if it is a visible file: folders, a trailing slash and dot names do
    // not. A pattern counts if at least one visible file matches, so *.* finds nothing in
    // onlyhidden, which holds just .a, nor in the empty box/sub. A read-only file counts like any
    // other.
    const struct {
        QString path;
        int expected;
    } cases[] = {
        {QString(), kFalse},
        {path(QStringLiteral("box/plain.txt")), kTrue},
        {path(QStringLiteral("box/readonly.txt")), kTrue},
        {path(QStringLiteral("box/.hidden")), kFalse},
        {path(QStringLiteral("box/sub")), kFalse},
        {path(QStringLiteral("box/")), kFalse},
        {path(QStringLiteral("box/missing.txt")), kFalse},
        {path(QStringLiteral("box/*.*")), kTrue},
        {path(QStringLiteral("box/*.txt")), kTrue},
        {path(QStringLiteral("box/*.eml")), kFalse},
        {path(QStringLiteral("onlyhidden/*.*")), kFalse},
        {path(QStringLiteral("box/sub/*.*")), kFalse},
    };
    for (const auto& c : cases) EXPECT_EQ(FileExists(c.path), c.expected) << c.path.toStdString();
}

TEST_F(BaseFiles, APathWithANulNamesNoFile) {
    station.put(QStringLiteral("acount.ini"), "accounts");
    // Cut off at the NUL, this path would name the accounts file. It has to count as naming
    // nothing instead: the delete then succeeds with nothing to do, while copy and move fail for
    // want of a usable target.
    const QString cut = path(QStringLiteral("acount.ini")) + QChar(0) + QStringLiteral(".bak");
    EXPECT_EQ(FileExists(cut), kFalse);
    EXPECT_EQ(FileDeleteSilent(cut), kTrue) << "nothing of that name to delete";
    EXPECT_EQ(FileCopyRetry(path(QStringLiteral("acount.ini")), cut), kFalse);
    EXPECT_EQ(FileMoveRetry(path(QStringLiteral("acount.ini")), cut), kFalse);
    EXPECT_EQ(station.get(QStringLiteral("acount.ini")), QByteArray("accounts"));
    EXPECT_EQ(QDir(station.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("acount.ini")});
}

TEST_F(BaseFiles, FolderExistsWithAndWithoutTrailingSlash) {
    QDir().mkpath(path(QStringLiteral("受信")));
    station.put(QStringLiteral("file.ini"), "x");
    EXPECT_EQ(FolderExists(path(QStringLiteral("受信"))), kTrue);
    EXPECT_EQ(FolderExists(path(QStringLiteral("受信/"))), kTrue);
    // A plain file counts here too, in spite of the function's name, whereas the empty path and
    // the root do not.
    EXPECT_EQ(FolderExists(path(QStringLiteral("file.ini"))), kTrue);
    EXPECT_EQ(FolderExists(path(QStringLiteral("missing/"))), kFalse);
    EXPECT_EQ(FolderExists(QString()), kFalse);
    EXPECT_EQ(FolderExists(QStringLiteral("/")), kFalse);
}

TEST_F(BaseFiles, CopyAndMoveNeverReplaceATarget) {
    using Transfer = int (*)(const QString&, const QString&);
    // FileCopyRetry can also be called with a third argument, so the two calls are wrapped in
    // lambdas of one shape. Lambdas without captures convert to the plain function pointer, and
    // the loop can then put copy and move through the same checks.
    const Transfer copy = [](const QString& from, const QString& to) { return FileCopyRetry(from, to); };
    const Transfer move = [](const QString& from, const QString& to) { return FileMoveRetry(from, to); };
    for (Transfer transfer : {copy, move}) {
        station.put(QStringLiteral("from.txt"), "new");
        station.put(QStringLiteral("to.txt"), "old target");
        EXPECT_EQ(transfer(path(QStringLiteral("from.txt")), path(QStringLiteral("to.txt"))), kFalse);
        EXPECT_EQ(station.get(QStringLiteral("to.txt")), QByteArray("old target"));
        EXPECT_EQ(station.get(QStringLiteral("from.txt")), QByteArray("new"));
        // Source and target differing only in case count as the same file.
        EXPECT_EQ(transfer(path(QStringLiteral("from.txt")), path(QStringLiteral("FROM.TXT"))), kFalse);
        // Where the file system tells case apart, FROM.TXT would be a free name, so its absence
        // shows that the function itself refused.
        EXPECT_FALSE(exists(path(QStringLiteral("FROM.TXT"))));
        EXPECT_EQ(transfer(path(QStringLiteral("missing.txt")), path(QStringLiteral("x.txt"))), kFalse);
        // Leaves from.txt alone in the folder after each round; it is still there after the move
        // round because each move was refused.
        QFile::remove(path(QStringLiteral("to.txt")));
    }
    EXPECT_EQ(entries(station.path()), QStringList{QStringLiteral("from.txt")}) << "no temporary file is left";
    // The cause of a refused copy, for the family's message.
    station.put(QStringLiteral("to.txt"), "old target");
    // Starts at 0, so EEXIST can only have come from the call.
    int error = 0;
    EXPECT_EQ(FileCopyRetry(path(QStringLiteral("from.txt")), path(QStringLiteral("to.txt")), &error), kFalse);
    EXPECT_EQ(error, EEXIST);
}

TEST_F(BaseFiles, CopyKeepsTheSourceAndItsTime) {
    station.put(QStringLiteral("a/mail.eml"), "mail bytes");
    // A time far in the past, so that a copy stamped with the present could not match it by
    // chance.
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1000000000);
    QFile f(path(QStringLiteral("a/mail.eml")));
    // Qt sets a file's time only while the file is open, hence the opening without any write.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    f.close();
    QDir().mkpath(path(QStringLiteral("b")));
    EXPECT_EQ(FileCopyRetry(path(QStringLiteral("a/mail.eml")), path(QStringLiteral("b/mail.eml"))), kTrue);
    EXPECT_EQ(station.get(QStringLiteral("b/mail.eml")), QByteArray("mail bytes"));
    EXPECT_EQ(station.get(QStringLiteral("a/mail.eml")), QByteArray("mail bytes"));
    EXPECT_EQ(QFileInfo(path(QStringLiteral("b/mail.eml"))).lastModified(), stamp);
    // A missing target folder is not made on the way; the copy fails.
    EXPECT_EQ(FileCopyRetry(path(QStringLiteral("a/mail.eml")), path(QStringLiteral("missing/mail.eml"))), kFalse);
}

TEST_F(BaseFiles, MoveMovesWithinAFileSystem) {
    station.put(QStringLiteral("受信/m1"), "mail");
    QDir().mkpath(path(QStringLiteral("削除")));
    // Both folders lie in the station, so this is the plain case within one file system, here with
    // Japanese folder names.
    EXPECT_EQ(FileMoveRetry(path(QStringLiteral("受信/m1")), path(QStringLiteral("削除/m1"))), kTrue);
    EXPECT_FALSE(exists(path(QStringLiteral("受信/m1"))));
    EXPECT_EQ(station.get(QStringLiteral("削除/m1")), QByteArray("mail"));
}

TEST_F(BaseFiles, MoveAcrossFileSystemsCopiesAndNeverReplaces) {
    // A rename cannot cross file systems, so such a move has to copy the file and then remove the
    // source. Comparing st_dev tells whether /dev/shm really is another file system than the
    // station's; if not, the test would prove nothing and is skipped.
    struct stat here {}, shm {};
    if (::stat(QFile::encodeName(station.path()).constData(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev || !QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        GTEST_SKIP() << "no second file system at /dev/shm";
    // Qt replaces the XXXXXX with a unique ending and removes the folder when the object goes.
    QTemporaryDir other(QStringLiteral("/dev/shm/kivo-test-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    const QString away = other.path() + QStringLiteral("/m1");
    station.put(QStringLiteral("m1"), "mail");
    EXPECT_EQ(FileMoveRetry(path(QStringLiteral("m1")), away), kTrue);
    EXPECT_FALSE(exists(path(QStringLiteral("m1"))));
    EXPECT_EQ(getFile(away), QByteArray("mail"));

    station.put(QStringLiteral("m2"), "second");
    // The same name is taken on the other side, so the move has to refuse and keep both files: the
    // source may go only once its own copy is in place.
    putFile(other.path() + QStringLiteral("/m2"), "kept");
    EXPECT_EQ(FileMoveRetry(path(QStringLiteral("m2")), other.path() + QStringLiteral("/m2")), kFalse);
    EXPECT_EQ(getFile(other.path() + QStringLiteral("/m2")), QByteArray("kept"));
    EXPECT_EQ(station.get(QStringLiteral("m2")), QByteArray("second"));
    // The two are the moved m1 and the kept m2. Hidden names are counted as well, so a half-made
    // copy would raise the number.
    EXPECT_EQ(entries(other.path()).size(), 2) << "no temporary file is left";
}

TEST_F(BaseFiles, FileDeleteSilent) {
    station.put(QStringLiteral("a.txt"), "x");
    EXPECT_EQ(FileDeleteSilent(path(QStringLiteral("a.txt"))), kTrue);
    EXPECT_FALSE(exists(path(QStringLiteral("a.txt"))));
    EXPECT_EQ(FileDeleteSilent(path(QStringLiteral("a.txt"))), kTrue) << "nothing to delete";
}

TEST_F(BaseFiles, WildcardDeleteTakesPlainFilesAndLinksOnly) {
    station.put(QStringLiteral("WORK/a.txt"), "x");
    station.put(QStringLiteral("WORK/.hidden"), "x");
    station.put(QStringLiteral("WORK/sub/keep.txt"), "x");
    putFile(outsidePath(QStringLiteral("precious.txt")), "precious");
    // The link matches the pattern and points outside, so deleting it must take the link and not
    // the file it leads to.
    ASSERT_TRUE(QFile::link(outsidePath(QStringLiteral("precious.txt")), path(QStringLiteral("WORK/link.txt"))));
    EXPECT_EQ(FileDeleteSilent(path(QStringLiteral("WORK/*.*"))), kTrue);
    // The hidden file has gone too, although FileExists does not count it for the same kind of
    // pattern. Only the subfolder is left, with its content.
    EXPECT_EQ(entries(path(QStringLiteral("WORK"))), QStringList{QStringLiteral("sub")});
    EXPECT_EQ(station.get(QStringLiteral("WORK/sub/keep.txt")), QByteArray("x"));
    EXPECT_EQ(getFile(outsidePath(QStringLiteral("precious.txt"))), QByteArray("precious"));
}

TEST_F(BaseFiles, WildcardDeleteIsRefusedOutsideTheProgramFolder) {
    putFile(outsidePath(QStringLiteral("precious.txt")), "precious");
    station.put(QStringLiteral("acount.ini"), "accounts");
    EXPECT_EQ(FileDeleteSilent(path(QStringLiteral("*.*"))), kFalse) << "the program folder itself";
    EXPECT_EQ(station.get(QStringLiteral("acount.ini")), QByteArray("accounts"));
    // Three ways to miss the program folder: a full path elsewhere, a pattern with no folder at
    // all, and a path that starts in the station but climbs out through "..". The last would pass
    // a check that only compared the beginning of the text.
    const QString refused[] = {outsidePath(QStringLiteral("*.*")), QStringLiteral("*.*"),
                               path(QStringLiteral("../")) + QFileInfo(outside.path()).fileName() +
                                   QStringLiteral("/*.*")};
    for (const QString& pattern : refused) {
        EXPECT_EQ(FileDeleteSilent(pattern), kFalse) << pattern.toStdString();
        EXPECT_EQ(getFile(outsidePath(QStringLiteral("precious.txt"))), QByteArray("precious"));
    }
}

TEST_F(BaseFiles, FolderTreeDeleteEmptiesOrRemovesAFolder) {
    // Depth 0 empties the folder and keeps it, depth 1 removes it as well. The content is put anew
    // in each round because the first round deletes it.
    for (int depth : {0, 1}) {
        station.put(QStringLiteral("WORK/a.txt"), "x");
        station.put(QStringLiteral("WORK/.hidden"), "x");
        station.put(QStringLiteral("WORK/readonly.txt"), "x");
        QFile::setPermissions(path(QStringLiteral("WORK/readonly.txt")), QFile::ReadOwner);
        station.put(QStringLiteral("WORK/d1/d2/deep.txt"), "x");
        station.put(QStringLiteral("WORK/locked/inner.txt"), "x");
        // The folder can be read and entered but not written. An ordinary account cannot remove
        // inner.txt from it until the write permission is back, so the delete has to see to that
        // itself.
        QFile::setPermissions(path(QStringLiteral("WORK/locked")), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(FolderTreeDelete(path(QStringLiteral("WORK/")), depth), kTrue);
        if (depth == 0) {
            EXPECT_TRUE(QFileInfo(path(QStringLiteral("WORK"))).isDir());
            EXPECT_EQ(entries(path(QStringLiteral("WORK"))), QStringList());
        } else {
            EXPECT_FALSE(exists(path(QStringLiteral("WORK"))));
        }
    }
}

TEST_F(BaseFiles, FolderTreeDeleteRemovesLinksNotTheirTargets) {
    putFile(outsidePath(QStringLiteral("precious.txt")), "precious");
    station.put(QStringLiteral("WORK/sub/x"), "x");
    // This link leads out of the program folder and the next one back up to WORK. A delete that
    // followed them would reach precious.txt or go round in a circle.
    ASSERT_TRUE(QFile::link(outside.path(), path(QStringLiteral("WORK/sub/to-outside"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("WORK")), path(QStringLiteral("WORK/sub/cycle"))));
    // A link directly in the station, used below as the folder to delete itself.
    ASSERT_TRUE(QFile::link(outside.path(), path(QStringLiteral("linked"))));

    EXPECT_EQ(FolderTreeDelete(path(QStringLiteral("WORK")), 1), kTrue);
    EXPECT_FALSE(exists(path(QStringLiteral("WORK"))));
    // A link standing in for the folder: with depth 0 nothing happens, with
    // depth 1 the link goes and its target stays.
    EXPECT_EQ(FolderTreeDelete(path(QStringLiteral("linked")), 0), kTrue);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("linked"))).isSymLink());
    EXPECT_EQ(FolderTreeDelete(path(QStringLiteral("linked")), 1), kTrue);
    EXPECT_FALSE(exists(path(QStringLiteral("linked"))));
    EXPECT_EQ(getFile(outsidePath(QStringLiteral("precious.txt"))), QByteArray("precious"));
}

TEST_F(BaseFiles, FolderTreeDeleteRefusesFoldersThatAreNotStationData) {
    putFile(outsidePath(QStringLiteral("precious.txt")), "precious");
    station.put(QStringLiteral("acount.ini"), "accounts");
    // A relative path that does lead to the outside folder from the current directory, so a
    // refusal is not owed to a path that names nothing.
    const QString relativeOutside = QDir::current().relativeFilePath(outside.path());
    // Besides the empty path, the root and several spellings of the outside folder, the list holds
    // the station itself and WORK/.., which comes down to the station once the dots are resolved.
    const QString refused[] = {QString(),
                               QStringLiteral("/"),
                               relativeOutside,
                               outside.path(),
                               outside.path() + QLatin1Char('/'),
                               path(QStringLiteral("..")) + QLatin1Char('/') + QFileInfo(outside.path()).fileName(),
                               station.path(),
                               path(QStringLiteral("WORK/.."))};
    for (const QString& folder : refused) {
        // The answer is kTrue for a refusal too, so only the two files checked below show that
        // nothing was deleted.
        for (int depth : {0, 1}) EXPECT_EQ(FolderTreeDelete(folder, depth), kTrue);
        EXPECT_EQ(getFile(outsidePath(QStringLiteral("precious.txt"))), QByteArray("precious")) << folder.toStdString();
        EXPECT_EQ(station.get(QStringLiteral("acount.ini")), QByteArray("accounts")) << folder.toStdString();
    }
}

TEST_F(BaseFiles, FolderTreeCopyCopiesAndReplaces) {
    station.put(QStringLiteral("保存/box/a.eml"), "new a");
    station.put(QStringLiteral("保存/box/.hidden"), "h");
    station.put(QStringLiteral("保存/box/sub/b.eml"), "b");
    // Longer than the new content, so a copy that overwrote the file without cutting it would
    // leave a tail behind.
    station.put(QStringLiteral("backup/box/a.eml"), "old a, longer");
    QDir().mkpath(path(QStringLiteral("保存/box/empty")));

    // The arguments are the parent, the folder's name in it and the folder to copy into, so box
    // arrives as backup/box and merges with the one already there.
    EXPECT_EQ(FolderTreeCopy(path(QStringLiteral("保存")), QStringLiteral("box"), path(QStringLiteral("backup/"))), kTrue);
    EXPECT_EQ(station.get(QStringLiteral("backup/box/a.eml")), QByteArray("new a"));
    EXPECT_EQ(station.get(QStringLiteral("backup/box/.hidden")), QByteArray("h"));
    EXPECT_EQ(station.get(QStringLiteral("backup/box/sub/b.eml")), QByteArray("b"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("backup/box/empty"))).isDir());
    EXPECT_EQ(station.get(QStringLiteral("保存/box/a.eml")), QByteArray("new a"));

    // With an empty parent the other two are full paths.
    EXPECT_EQ(FolderTreeCopy(QString(), path(QStringLiteral("保存/box/sub")), path(QStringLiteral("copy"))), kTrue);
    EXPECT_EQ(station.get(QStringLiteral("copy/b.eml")), QByteArray("b"));
}

TEST_F(BaseFiles, FolderTreeCopyKeepsLinksAsLinksAndEnds) {
    putFile(outsidePath(QStringLiteral("precious.txt")), "precious");
    station.put(QStringLiteral("src/a"), "a");
    ASSERT_TRUE(QFile::link(outside.path(), path(QStringLiteral("src/to-outside"))));
    // A relative link: seen from src, ".." is the station, so following it would meet src again
    // without end.
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), path(QStringLiteral("src/cycle"))));

    EXPECT_EQ(FolderTreeCopy(QString(), path(QStringLiteral("src")), path(QStringLiteral("dst"))), kTrue);
    EXPECT_EQ(station.get(QStringLiteral("dst/a")), QByteArray("a"));
    EXPECT_EQ(QFileInfo(path(QStringLiteral("dst/to-outside"))).symLinkTarget(), outside.path());
    // dst lies directly in the station as src does, so the copied ".." still resolves to the
    // station's path.
    EXPECT_EQ(QFile::symLinkTarget(path(QStringLiteral("dst/cycle"))), QDir::cleanPath(station.path()));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("dst/to-outside"))).isSymLink());
}

TEST_F(BaseFiles, FolderTreeCopyWritesOnlyIntoTheStation) {
    putFile(outsidePath(QStringLiteral("dropped/a.txt")), "dropped");
    station.put(QStringLiteral("src/a"), "a");
    QDir().mkpath(path(QStringLiteral("保存")));
    // A folder dropped from outside may be copied in.
    FolderTreeCopy(outside.path(), QStringLiteral("dropped"), path(QStringLiteral("保存")));
    EXPECT_EQ(station.get(QStringLiteral("保存/dropped/a.txt")), QByteArray("dropped"));
    // Writing outside, copying the root, or relative paths: refused.
    FolderTreeCopy(station.path(), QStringLiteral("src"), outside.path());
    // The answer of a refused call is not looked at here; the missing target is what shows that
    // nothing was copied.
    EXPECT_FALSE(exists(outsidePath(QStringLiteral("src"))));
    FolderTreeCopy(QString(), QStringLiteral("/"), path(QStringLiteral("root")));
    EXPECT_FALSE(exists(path(QStringLiteral("root"))));
    FolderTreeCopy(QStringLiteral("relative"), QStringLiteral("src"), path(QStringLiteral("x")));
    EXPECT_FALSE(exists(path(QStringLiteral("x"))));
    // Into itself: refused rather than copied without end.
    EXPECT_EQ(FolderTreeCopy(QString(), path(QStringLiteral("src")), path(QStringLiteral("src/inner"))), kTrue);
    EXPECT_FALSE(exists(path(QStringLiteral("src/inner"))));
}

TEST_F(BaseFiles, FolderMoveRetry) {
    QStringList notices;
    // Set up before the first move, which opens a modal box and would otherwise wait for someone
    // to close it. The message is read before the box is closed.
    kivotest::OnNextModal([&notices](QWidget* box) {
        if (auto* form = qobject_cast<MsgForm*>(box)) notices << form->message();
        box->close();
    });
    station.put(QStringLiteral("保存/old/a"), "a");
    station.put(QStringLiteral("保存/taken/b"), "b");

    EXPECT_EQ(FolderMoveRetry(path(QStringLiteral("保存/old")), path(QStringLiteral("保存/taken"))), kFalse);
    // An ASSERT and not an EXPECT, because taking the first entry of an empty list in the next
    // check is not allowed.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first(), QString::fromUtf16(Texts::kFolderAlreadyExists));
    EXPECT_EQ(station.get(QStringLiteral("保存/taken/b")), QByteArray("b"));

    // A target differing only in case and a missing source are refused without a further notice,
    // as the count at the end confirms; only the taken name brought one up.
    EXPECT_EQ(FolderMoveRetry(path(QStringLiteral("保存/old")), path(QStringLiteral("保存/OLD"))), kFalse);
    EXPECT_EQ(FolderMoveRetry(path(QStringLiteral("保存/missing")), path(QStringLiteral("保存/new"))), kFalse);
    // Both paths carry a trailing slash here, and the move has to accept them as the same folders.
    EXPECT_EQ(FolderMoveRetry(path(QStringLiteral("保存/old/")), path(QStringLiteral("保存/new/"))), kTrue);
    EXPECT_EQ(station.get(QStringLiteral("保存/new/a")), QByteArray("a"));
    EXPECT_FALSE(exists(path(QStringLiteral("保存/old"))));
    EXPECT_EQ(notices.size(), 1);
}

}  // namespace

// The version list window's rules and its download, against a local web
// server (python3 -m http.server on a loopback port of the test's own).
#include "foundation/settings/settings_store.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "tests/support/loopback_port.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_program_folder.h"
#include "tests/version/version_test_files.h"
#include "tests/version/web_server.h"
#include "version/frm_file_ver_info.h"
#include "version/version_texts.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

using versiontest::FolderServer;
using versiontest::put;
using versiontest::stamp;

// The form over a folder of stamped programs, with the messages it gives.
class VerInfoFormTest : public ::testing::Test {
protected:
    // Builds the form over two stamped programs and one without a stamp. The ports put messages
    // and addresses into said and opened, where a real program would show boxes and a browser. ask
    // reads answerYes only when it is called, so a test can change the answer after the form
    // exists.
    void SetUp() override {
        ASSERT_TRUE(put(folder() + "KivoMail", stamp("4.1.0.2"), true));
        ASSERT_TRUE(put(folder() + "QOR_Face", stamp("4.1.0.10"), true));
        ASSERT_TRUE(put(folder() + "Plain", "no stamp", true));
        FrmFileVerInfo::Ports ports;
        ports.ask = [this](const QString& title, const QString& text) {
            said << title + ":" + text;
            return answerYes;
        };
        ports.tell = [this](const QString& title, const QString& text) { said << title + ":" + text; };
        ports.openBrowser = [this](const QString& url) { opened << url; };
        form = std::make_unique<FrmFileVerInfo>(folder(), ports);
    }
    // Ends in a slash, so callers append a bare file name.
    QString folder() const { return programs.path() + "/"; }
    // The comparison of a list written as bytes.
    bool compare(const QByteArray& list) {
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns bool. The downloader's file name is set by hand because no
        // download has run that would have pointed it at the list.
        EXPECT_TRUE(put(FrmFileVerInfo::ListFilePath(), list));
        form->downloader().setFileName(FrmFileVerInfo::ListFilePath());
        return form->versionListCompare();
    }

    // Both folders are declared ahead of the form and so outlive it, as members are destroyed in
    // reverse order.
    kivotest::TempProgramFolder data;
    QTemporaryDir programs;
    std::unique_ptr<FrmFileVerInfo> form;
    QStringList said;
    QStringList opened;
    bool answerYes = false;
};

// The local files read as KivoMail 4.1.2 and QOR_Face 4.1.A. One form serves all cases, so
// verList() has to hold the lines of the latest comparison alone, with nothing left from the case
// before.
TEST_F(VerInfoFormTest, ListedVersionsAreMarkedAgainstTheLocalFiles) {
    struct Case {
        const char* name;
        QByteArray list;
        QStringList lines;
        bool news;
    };
    // 最新 marks equal text, 更新 a different one and 新規 a name with no local file; one line that is
    // not 最新 is enough for news. In the mixed case the only CR LF is at the end, so the list is a
    // single line. Cut at its tabs it gives the name KivoMail and the version "4.1.2\nQOR_Face",
    // which differs from 4.1.2, and the third field, 4.1.A, is ignored.
    const Case cases[] = {
        {"same version, and a file we lack", "KivoMail\t4.1.2\r\nExtra.dll\t1.0.0\r\n",
         {"KivoMail\t4.1.2(最新)", "Extra.dll\t1.0.0(新規)"}, true},
        {"text compared exactly: a small a", "QOR_Face\t4.1.a\r\n", {"QOR_Face\t4.1.a(更新)"}, true},
        {"a decimal 10 is not A", "QOR_Face\t4.1.10\r\nKivoMail\t4.1.2\r\n",
         {"QOR_Face\t4.1.10(更新)", "KivoMail\t4.1.2(最新)"}, true},
        {"all up to date, extra fields ignored", "KivoMail\t4.1.2\tnotes\r\nQOR_Face\t4.1.A\r\n",
         {"KivoMail\t4.1.2(最新)", "QOR_Face\t4.1.A(最新)"}, false},
        {"LF alone", "KivoMail\t4.1.2\nQOR_Face\t4.1.A\n", {"KivoMail\t4.1.2(最新)", "QOR_Face\t4.1.A(最新)"}, false},
        {"mixed ends split at CR LF only", "KivoMail\t4.1.2\nQOR_Face\t4.1.A\r\n", {"KivoMail\t4.1.2\nQOR_Face(更新)"}, true},
        {"a file without a stamp compares as empty, not as the line before", "KivoMail\t4.1.2\r\nPlain\t4.1.2\r\n",
         {"KivoMail\t4.1.2(最新)", "Plain\t4.1.2(更新)"}, true},
        {"short lines skipped", "KivoMail\r\n\r\nKivoMail\t4.1.2\r\n", {"KivoMail\t4.1.2(最新)"}, false},
        {"a name outside the folder is not ours", "../KivoMail\t4.1.2\r\n/etc/passwd\t1.0.0\r\n",
         {"../KivoMail\t4.1.2(新規)", "/etc/passwd\t1.0.0(新規)"}, true},
        {"Shift-JIS names", Cp932::encode(QStringLiteral("画像.dll\t1.0.0\r\n")), {"画像.dll\t1.0.0(新規)"}, true},
        {"an empty list", "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compare(c.list), c.news);
        EXPECT_EQ(form->verList(), c.lines);
    }
}

// Before any comparison the lines carry no mark, and Plain is left out for want of a stamp.
TEST_F(VerInfoFormTest, LoadListsTheLocalVersions) {
    form->load();
    EXPECT_EQ(form->verList(), QStringList({"KivoMail\t4.1.2", "QOR_Face\t4.1.A"}));
    EXPECT_EQ(form->buttonCaption(), "最新情報");
}

// The same form downloading its list from a local web server.
class VersionListDownload : public VerInfoFormTest {};

// getNewVerComClick() returns only when the download is over and its message has been given, so
// each case checks the results straight after the click.
TEST_F(VersionListDownload, TheDownloadedListIsComparedAndAFailureSaysSo) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    QTemporaryDir site;
    ASSERT_TRUE(put(site.path() + "/news.txt", "KivoMail\t4.1.2\r\nExtra.dll\t1.0.0\r\n"));
    ASSERT_TRUE(put(site.path() + "/same.txt", "KivoMail\t4.1.2\r\n"));
    FolderServer server(site.path());
    ASSERT_TRUE(server.ready());
    form->load();
    // The form takes the address from the settings at each click, so one form can go through all
    // the cases.
    const auto setUrl = [&](const QString& url) {
        SettingsStore::SaveSetting(VersionTexts::kSettingsApp, VersionTexts::kSettingsSection, VersionTexts::kListUrlKey, url);
    };
    SettingsStore::SaveSetting(VersionTexts::kSettingsApp, VersionTexts::kSettingsSection, VersionTexts::kHomePageKey,
                               "http://127.0.0.1/home");
    QStringList captions;
    // Records the caption at every change the form reports, since 中止 shows only while the download
    // runs and is gone when the click returns.
    QObject::connect(form.get(), &FrmFileVerInfo::changed, [&] { captions << form->buttonCaption(); });

    struct Case {
        const char* name;
        QString url;
        bool yes;
        QStringList said;
        QStringList opened;
        QStringList lines;
    };
    // The unmarked local list. A failed case expects the window to show it, and the loop below
    // also uses it to tell the failed cases from the others.
    const QStringList local = {"KivoMail\t4.1.2", "QOR_Face\t4.1.A"};
    // same.txt names KivoMail alone, so QOR_Face disappears from the window and its absence is not
    // news. The three failures differ in cause but give one message. The question about the home
    // page comes only with news, and only a yes opens the browser.
    const Case cases[] = {
        {"news, and the home page asked for", server.url("news.txt"), true,
         {"KivoMail情報:バージョンが更新されています。\r\nヨルカのＨＰで更新情報を確認しますか？"},
         {"http://127.0.0.1/home"},
         {"KivoMail\t4.1.2(最新)", "Extra.dll\t1.0.0(新規)"}},
        {"news, home page declined", server.url("news.txt"), false,
         {"KivoMail情報:バージョンが更新されています。\r\nヨルカのＨＰで更新情報を確認しますか？"},
         {},
         {"KivoMail\t4.1.2(最新)", "Extra.dll\t1.0.0(新規)"}},
        {"up to date", server.url("same.txt"), false, {"KivoMail情報:貴方のバージョンは最新です"}, {},
         {"KivoMail\t4.1.2(最新)"}},
        {"not on the server", server.url("missing.txt"), false, {"KivoMail情報:バージョン情報獲得に失敗しました"}, {}, local},
        {"no address set", "", false, {"KivoMail情報:バージョン情報獲得に失敗しました"}, {}, local},
        {"not a web address", "file:///etc/passwd", false, {"KivoMail情報:バージョン情報獲得に失敗しました"}, {}, local},
    };
    // "(none)" tells a missing file from an empty list.
    const auto listOnDisk = [] {
        QFile file(FrmFileVerInfo::ListFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the records are cleared, so nothing it reports is counted for the case.
        form->cmdDoClick();
        said.clear();
        opened.clear();
        captions.clear();
        answerYes = c.yes;
        setUrl(c.url);
        // Taken just before the click, as the failed cases must leave these very bytes in place.
        // They follow the up to date case, so a list is there to be lost.
        const QByteArray before = listOnDisk();
        form->getNewVerComClick();
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(form->verList(), c.lines);
        EXPECT_EQ(captions.first(), "中止");
        EXPECT_EQ(form->buttonCaption(), "最新情報");
        EXPECT_FALSE(form->downloadRunning());
        // A failed download keeps the list that was there.
        if (c.lines == local) EXPECT_EQ(listOnDisk(), before);
        else EXPECT_NE(listOnDisk(), QByteArray("(none)"));
    }

    // The server gone: the failure is told and the previous list stays.
    server.stop();
    form->cmdDoClick();
    said.clear();
    // The address that worked above, so that only the stopped server can make this download fail.
    setUrl(server.url("same.txt"));
    form->getNewVerComClick();
    EXPECT_EQ(said, QStringList({"KivoMail情報:バージョン情報獲得に失敗しました"}));
    EXPECT_EQ(form->verList(), local);
    // The text of same.txt, the last list that came down whole; the failed cases and the stopped
    // server have left it alone.
    EXPECT_EQ(listOnDisk(), QByteArray("KivoMail\t4.1.2\r\n"));
}

// Answers a version list never is: too long by their length, too long by
// what arrives, never ending. Each stops as soon as it shows, says the
// failure and leaves the list of the last good download.
TEST_F(VersionListDownload, AnAnswerLargerThanAListStopsAndKeepsThePreviousList) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    FolderServer server({}, QStringLiteral(KIVO_SOURCE_DIR "/tests/version/list_server.py"));
    ASSERT_TRUE(server.ready());
    const QByteArray previous = "KivoMail\t4.1.0\r\n";
    // Written straight to the list's place, as if an earlier download had left it there.
    ASSERT_TRUE(put(FrmFileVerInfo::ListFilePath(), previous));
    struct Case {
        const char* name;
        const char* path;
        bool cancel;  // 中止 once the first bytes are in
    };
    // The cases differ in when the size can show: the first names it up front, the chunked one has
    // no length to check, and the packed one grows only as it is unpacked. The slow one is stopped
    // by the click.
    const Case cases[] = {
        {"a length of 3 GB", "huge", false},
        {"a chunked answer that never ends", "endless", false},
        {"a list packed with gzip that unpacks to 2 GiB", "bomb", false},
        {"中止 during a slow answer that never ends", "trickle", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        said.clear();
        SettingsStore::SaveSetting(VersionTexts::kSettingsApp, VersionTexts::kSettingsSection, VersionTexts::kListUrlKey,
                                   server.url(QString::fromLatin1(c.path)));
        // Stays empty in the cases without a cancel; disconnecting an empty connection does
        // nothing but return false.
        QMetaObject::Connection cancel;
        if (c.cancel)
            cancel = QObject::connect(&form->downloader(), &FileDownloader::downloadSuccess, [&] {
                // The signal can come again for a later block. A click when no download runs would
                // start a new one, hence the check.
                if (form->downloadRunning()) form->getNewVerComClick();
            });
        form->getNewVerComClick();
        // The form is shared, so a slot left connected would also cancel the good download at the
        // end of the test.
        QObject::disconnect(cancel);
        EXPECT_EQ(said, QStringList({"KivoMail情報:バージョン情報獲得に失敗しました"}));
        EXPECT_FALSE(form->downloadRunning());
        // Asks the server's side, because the form could say it has stopped while the connection
        // still runs.
        EXPECT_TRUE(server.waitForLine(QStringLiteral("closed /") + c.path)) << "the transfer goes on";
        QFile list(FrmFileVerInfo::ListFilePath());
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        EXPECT_EQ(list.readAll(), previous);
    }
    // A list of its proper size replaces the previous one.
    said.clear();
    SettingsStore::SaveSetting(VersionTexts::kSettingsApp, VersionTexts::kSettingsSection, VersionTexts::kListUrlKey,
                               server.url("list"));
    form->getNewVerComClick();
    // Shows that the same form works on after four stopped downloads.
    EXPECT_EQ(said, QStringList({"KivoMail情報:貴方のバージョンは最新です"}));
}

// The second click is nested in the first: downloadStart is emitted inside the outer
// getNewVerComClick(), and the slot calls it again. The inner call cancels and puts the caption
// back before the outer one returns. The failure is still told just once.
TEST_F(VersionListDownload, AClickDuringTheDownloadCancelsIt) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    QTemporaryDir site;
    ASSERT_TRUE(put(site.path() + "/same.txt", "KivoMail\t4.1.2\r\n"));
    FolderServer server(site.path());
    ASSERT_TRUE(server.ready());
    SettingsStore::SaveSetting(VersionTexts::kSettingsApp, VersionTexts::kSettingsSection, VersionTexts::kListUrlKey,
                               server.url("same.txt"));
    // The second click comes while the first one's download runs.
    QObject::connect(&form->downloader(), &FileDownloader::downloadStart, [&] {
        EXPECT_EQ(form->buttonCaption(), "中止");
        form->getNewVerComClick();
        EXPECT_EQ(form->buttonCaption(), "最新情報");
    });
    form->getNewVerComClick();
    EXPECT_EQ(said, QStringList({"KivoMail情報:バージョン情報獲得に失敗しました"}));
    EXPECT_FALSE(form->downloadRunning());
    // This test writes no list itself, so a file here could only come from the cancelled download.
    EXPECT_FALSE(QFile::exists(FrmFileVerInfo::ListFilePath())) << "a cancelled download writes no list";
}

// Two rounds on one downloader: a whole download whose slots try to disturb it, then a refused
// one. download() returns when the transfer is over, so the events are complete by the time they
// are compared.
TEST(FileDownloaderTest, EventsComeInOrderAndARunningDownloadKeepsItsSettings) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    QTemporaryDir site;
    // The size comes back in the Content-Length check and in both progress checks, so change them
    // together.
    const QByteArray body(300000, 'v');
    ASSERT_TRUE(put(site.path() + "/big.txt", body));
    FolderServer server(site.path());
    ASSERT_TRUE(server.ready());
    QTemporaryDir local;
    FileDownloader download;
    download.setUrl(server.url("big.txt"));
    download.setFileName(local.path() + "/got.txt");
    QStringList events;
    int blocks = 0;
    // The context object of the first round's slots. Deleting it drops all their connections at
    // once; otherwise their checks for status 200 and 300000 bytes would also run on the 404
    // answer of the second round.
    auto first = std::make_unique<QObject>();
    QObject::connect(&download, &FileDownloader::downloadStart, first.get(), [&] {
        events << "start";
        EXPECT_TRUE(download.downloading());
        // During the run a second download() is refused and both setters are ignored: url() still
        // gives big.txt, and the body arrives in got.txt.
        EXPECT_FALSE(download.download()) << "refused while one runs";
        download.setUrl(server.url("other.txt"));
        download.setFileName(local.path() + "/other.txt");
        EXPECT_EQ(download.url(), server.url("big.txt"));
    });
    QObject::connect(&download, &FileDownloader::downloadResponse, first.get(), [&](int code, const QString& headers) {
        events << QString("response %1").arg(code);
        EXPECT_TRUE(headers.contains("Content-Length: 300000")) << headers.toStdString();
    });
    qint64 lastProgress = 0;
    QObject::connect(&download, &FileDownloader::downloadProgress, first.get(), [&](qint64 current, qint64 maximum, int status, const QString&) {
        lastProgress = current;
        EXPECT_EQ(maximum, 300000);
        EXPECT_EQ(status, 200);
    });
    // How many blocks arrive depends on how the data is cut on its way, so the test asks for at
    // least one.
    QObject::connect(&download, &FileDownloader::downloadSuccess, first.get(), [&] { ++blocks; });
    QObject::connect(&download, &FileDownloader::downloadEnd, first.get(), [&](int code, const QString& text) {
        events << QString("end %1").arg(code);
        EXPECT_TRUE(text.isEmpty());
        EXPECT_FALSE(download.downloading());
    });
    EXPECT_TRUE(download.download());
    // The refused second call must add nothing here, neither a start nor an end.
    EXPECT_EQ(events, QStringList({"start", "response 200", "end 0"}));
    EXPECT_GE(blocks, 1);
    EXPECT_EQ(lastProgress, 300000);
    QFile got(local.path() + "/got.txt");
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), body);

    // Idle: a cancel does nothing, settings change again; a missing file
    // is the server's refusal.
    first.reset();
    QObject::connect(&download, &FileDownloader::downloadResponse, [&](int code) { events << QString("response %1").arg(code); });
    QObject::connect(&download, &FileDownloader::downloadEnd, [&](int code) { events << QString("end %1").arg(code); });
    download.downloadCancel();
    download.setUrl(server.url("nothing.txt"));
    EXPECT_EQ(download.url(), server.url("nothing.txt"));
    // Drops the three events of the first round. No slot listens for downloadStart now, so a
    // response and an end are the whole record.
    events.clear();
    EXPECT_FALSE(download.download());
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0], "response 404");
    EXPECT_NE(events[1], "end 0");
    // The file name is still got.txt, because the change made during the run was ignored. The
    // refused download may leave the old file whole or take it away, but a file of another size
    // would hold a part of something or the server's error page.
    EXPECT_FALSE(QFile::exists(local.path() + "/got.txt") && QFile(local.path() + "/got.txt").size() != body.size());
}

// A download that would go on for ever ends by itself at its time limit,
// with its reason, and closes the connection.
TEST(FileDownloaderTest, ADownloadEndsAtItsTimeLimit) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    FolderServer server({}, QStringLiteral(KIVO_SOURCE_DIR "/tests/version/list_server.py"));
    ASSERT_TRUE(server.ready());
    QTemporaryDir local;
    FileDownloader download;
    download.setUrl(server.url("trickle"));
    download.setFileName(local.path() + "/got.txt");
    // In milliseconds; the reason checked below gives the same limit as 1.5 seconds.
    download.setTimeLimit(1500);
    int end = -1;
    QString why;
    QObject::connect(&download, &FileDownloader::downloadEnd, [&](int code, const QString& text) {
        end = code;
        why = text;
    });
    EXPECT_FALSE(download.download());
    EXPECT_NE(end, 0);
    EXPECT_EQ(why, "The download took longer than 1.5 seconds");
    EXPECT_TRUE(server.waitForLine(QStringLiteral("closed /trickle"))) << "the transfer goes on";
    // The server had begun to answer, yet no partial file may stay under the name asked for.
    EXPECT_FALSE(QFile::exists(local.path() + "/got.txt"));
}

// A pair that was refused must not be offered again, so a wrong password ends as a failed download
// and leaves no file.
TEST(FileDownloaderTest, CredentialsAreHandedOnceWhenTheServerAsks) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    FolderServer server({}, QStringLiteral(KIVO_SOURCE_DIR "/tests/version/auth_server.py"));
    ASSERT_TRUE(server.ready());
    QTemporaryDir local;
    struct Case {
        const char* name;
        const char* user;
        const char* password;
        bool ok;
    };
    const Case cases[] = {
        {"the right pair", "family", "secret", true},
        {"a wrong password is refused, not asked again", "family", "guess", false},
        {"no user name hands nothing", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new downloader for each case, so that nothing kept from an earlier pair can help the
        // next one.
        FileDownloader download;
        download.setUrl(server.url("list.txt"));
        download.setFileName(local.path() + "/got.txt");
        download.setUserName(c.user);
        download.setPassword(c.password);
        int end = -1;
        QObject::connect(&download, &FileDownloader::downloadEnd, [&](int code) { end = code; });
        EXPECT_EQ(download.download(), c.ok);
        EXPECT_EQ(end == 0, c.ok);
        EXPECT_EQ(QFile::exists(local.path() + "/got.txt"), c.ok);
        // The file of the accepted pair would otherwise still be there when the next case expects
        // none.
        QFile::remove(local.path() + "/got.txt");
    }
}

}  // namespace

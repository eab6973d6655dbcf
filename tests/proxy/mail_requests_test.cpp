// The companions' mail requests with the real store behind them: a finished
// mail filed into the send box, a held mail's state, the pop-up notifier's
// part and HTML requests, the printout.
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/pane_text.h"
#include "platform/cp932.h"
#include "proxy/intake/companion_requests.h"
#include "proxy/intake/mail_requests.h"
#include "proxy/intake/station_companion_services.h"
#include "proxy/ports.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

constexpr int kSpamBox = 11;
const QString kMsid = QStringLiteral("0123456789abcdef0123456789abcdef");

// The HTML part shows its picture through cid:one@x, the Content-ID of the second part. The
// picture's content is the text PNGBYTES in base64, so a decoded file can be compared exactly.
QByteArray relatedMail() {
    return "From: taro@example.jp\r\nTo: hanako@example.jp\r\nSubject: pics\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/related; boundary=\"rr\"\r\n\r\n"
           "--rr\r\nContent-Type: text/html\r\n\r\n<p>hi</p><img src=\"cid:one@x\">\r\n"
           "--rr\r\nContent-Type: image/png; name=\"one.png\"\r\nContent-Transfer-Encoding: base64\r\n"
           "Content-ID: <one@x>\r\n\r\n" +
           QByteArray("PNGBYTES").toBase64() + "\r\n--rr--\r\n";
}

// Gives each test a temporary program folder and empty tables registered under their box numbers,
// where the requests find them. A test sends a request line, or calls the function behind it, and
// then looks at the tables and the files on disk.
class MailRequests : public ::testing::Test {
protected:
    void SetUp() override {
        MailFolderSet(folder.path() + QLatin1Char('/'));
        for (int box : {0, 1, 2, 3, 4, 5, 6}) {
            AllDEF::SetTableColumns(TableKinds::kMail, tables[box]);
            RegisterTable(box, &tables[box]);
        }
        AllDEF::SetTableColumns(TableKinds::kMeiwaku, tables[kSpamBox]);
        RegisterTable(kSpamBox, &tables[kSpamBox]);
    }
    void TearDown() override {
        // The registry points into tables, which end with the fixture, so the same boxes
        // registered in SetUp are cleared here.
        for (int box : {0, 1, 2, 3, 4, 5, 6, kSpamBox}) RegisterTable(box, nullptr);
        // The print test's printer refers to a list local to that test, so it must not stay
        // installed.
        InstallProxyPorts({});
    }
    // Stores the mail in the receive box under kMsid with its row.
    void storeReceived(const QByteArray& mail) {
        // The file is named by the id alone and the row below carries the same id; the two must
        // agree, as the requests name a mail by nothing else.
        QFile file(MailBoxPath(0) + kMsid);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mail);
        // Closing writes out what is still buffered, so a request reads the whole mail.
        file.close();
        const int row = tables[0].addRow(QStringLiteral("pics"));
        tables[0].setCell(row, MailRow::kMessageId, kMsid);
    }
    // WorkFolder() is the WORK folder under the temporary one, so a file stored with
    // folder.put("WORK/...") is the one work() names in a request.
    QString work(const QString& name) const { return WorkFolder() + name; }

    kivotest::TempProgramFolder folder;
    // Indexed by box number: kSpamBox is 11, so 12 entries are needed, and 7 to 10 are not
    // registered.
    Table tables[12];
    StationCompanionServices services;
};

TEST_F(MailRequests, AFinishedMailEntersTheSendBoxWithItsRow) {
    const QByteArray mail = "From: taro@example.jp\r\nTo: jiro@example.jp\r\nSubject: out\r\n\r\nbody\r\n";
    folder.put(QStringLiteral("WORK/new.eml"), mail);
    ProxyCompanion::CompanionLineDispatch(QStringLiteral("SendMail\t2\t") + work(QStringLiteral("new.eml")), 0,
                                          services);
    ASSERT_EQ(tables[2].rowCount(), 1);
    // Rows count from 1, so this is the new mail's row. Its id is also the name of the stored
    // file.
    const QString msid = tables[2].cell(1, MailRow::kMessageId);
    QFile stored(MailBoxPath(2) + msid);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The end is compared, which leaves room for lines put before the mail when it is stored.
    EXPECT_TRUE(stored.readAll().endsWith(mail));
    QFile index(TableFileName(2));
    // The new row must be on disk too and not just in memory, so the table's file is searched for
    // the id.
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    EXPECT_TRUE(index.readAll().contains(msid.toLatin1()));
}

TEST_F(MailRequests, AHeldMailTakesItsNewStateAndTheTableIsSaved) {
    const int row = tables[kSpamBox].addRow(QStringLiteral("保留中"));
    // Cell 6 is the id by which the request finds the row; cell 0 is the state it replaces.
    tables[kSpamBox].setCell(row, 6, QStringLiteral("held1"));
    ProxyCompanion::CompanionLineDispatch(QStringLiteral("Command\tMEIWAKU\theld1\t削除待"), 0, services);
    EXPECT_EQ(tables[kSpamBox].cell(row, 0), QStringLiteral("削除待"));
    QFile saved(TableFileName(kSpamBox));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The table file is in CP932, so it is decoded before the Japanese state is looked for.
    EXPECT_TRUE(Cp932::decode(saved.readAll()).contains(QStringLiteral("削除待")));
}

TEST_F(MailRequests, PopUpRequestsMakeTheDigestThePartsAndTheLinkedHtml) {
    storeReceived(relatedMail());
    int box = 0;
    QString txtFile, digest;
    // -1 is the answer for a digest that was made. It has to come first: it writes the files named
    // after the id in the work folder, and the HTML request below rewrites one of them.
    ASSERT_EQ(ProxyCompanion::MailDigestMake(box, kMsid, txtFile, digest), -1);
    EXPECT_EQ(txtFile, work(kMsid + QStringLiteral(".txt")));
    EXPECT_TRUE(QFile::exists(work(kMsid + QStringLiteral(".inf"))));

    // "EXEC" row 1, mode 2: the part is decoded into the work folder only.
    ProxyCompanion::CommandExec(QStringLiteral("Command\tREQ\t%1\tEXEC\t1\t2").arg(kMsid), services);
    // The expected place is asked of PartWorkPath, so the test does not depend on how such names
    // are built.
    const QString part = MailEasyOutModule::PartWorkPath(MailBoxPath(0) + kMsid, QStringLiteral("one.png"));
    QFile decoded(part);
    ASSERT_TRUE(decoded.open(QIODevice::ReadOnly));
    EXPECT_EQ(decoded.readAll(), "PNGBYTES");

    // "HTML": the display file's cid: link now names the extracted part.
    ProxyCompanion::CommandExec(QStringLiteral("Command\treq\t%1\thtml").arg(kMsid), services);
    // The request's words were in small letters this time and are taken all the same.
    QFile html(work(kMsid + QStringLiteral(".html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString text = Cp932::decode(html.readAll());
    EXPECT_FALSE(text.contains(QStringLiteral("cid:")));
    EXPECT_TRUE(text.contains(part));
}

TEST_F(MailRequests, PrintGoesToTheInstalledPrinterOnlyWithTheDisplayText) {
    QStringList printed;
    ProxyPorts ports;
    ports.mailPrinter = [&printed](const QString& title, const QString& text) {
        printed << title + QLatin1Char('|') + text;
    };
    InstallProxyPorts(ports);
    // No .txt file exists for this id yet, so the request must not reach the printer.
    ProxyCompanion::CommandExec(QStringLiteral("Command\tPRINT\t%1\tTitle").arg(kMsid), services);
    EXPECT_TRUE(printed.isEmpty());
    // The display text is stored in CP932, and the printer must get it decoded, after the title.
    folder.put(QStringLiteral("WORK/") + kMsid + QStringLiteral(".txt"), Cp932::encode(QStringLiteral("本文")));
    ProxyCompanion::CommandExec(QStringLiteral("Command\tPRINT\t%1\tTitle").arg(kMsid), services);
    EXPECT_EQ(printed, QStringList{QStringLiteral("Title|本文")});
}

// A page its pictures' paths would make longer than the HTML views show: the
// pop-up's "HTML" leaves it as it was, its part unextracted, and the length
// it would have reached is what the answer carries.
TEST_F(MailRequests, AnHtmlRequestThatWouldPassThePageBoundLeavesThePage) {
    QByteArray mail = relatedMail();
    // 20000 pictures of 19 bytes make a page of about 380000 bytes. Each byte by which a path is
    // longer than the 9 of cid:one@x counts 20000 times, so 200 more letters in a path are four
    // million bytes.
    mail.replace("<img src=\"cid:one@x\">", QByteArray("<img src=cid:one@x>").repeated(20000));
    mail.replace("name=\"one.png\"", "name=\"" + QByteArray(200, 'p') + ".png\"");
    storeReceived(mail);
    int box = 0;
    QString txtFile, digest;
    ASSERT_EQ(ProxyCompanion::MailDigestMake(box, kMsid, txtFile, digest), -1);
    QFile html(work(kMsid + QStringLiteral(".html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray before = html.readAll();
    // Closed before the request works on the same file, and opened again afterwards so that the
    // comparison reads what is then on disk.
    html.close();
    const qint64 tooLong = ProxyCompanion::HtmlFileExecReq(work(kMsid + QStringLiteral(".inf")), html.fileName());
    // The answer is a length in bytes, so passing the bound shows that the page was refused for
    // its size.
    EXPECT_GT(tooLong, MailEasyOutModule::kMostShownPageBytes);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_EQ(html.readAll(), before);
}

}  // namespace

// A browser shows the inline picture of a related HTML mail once its cid:
// references point at the extracted part: Debian's chromium, headless, reads
// the display file from disk as a user's browser would.
#include "maillib/mime/attachments.h"
#include "tests/maillib/mime/opened_mail.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

QByteArray pngOfSize(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The page's DOM after loading, as chromium prints it; empty when it failed.
QString dumpDom(const QString& chromium, const QString& page) {
    QTemporaryDir profile;
    QProcess browser;
    browser.start(chromium, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                             QStringLiteral("--no-first-run"), QStringLiteral("--user-data-dir=") + profile.path(),
                             QStringLiteral("--virtual-time-budget=5000"), QStringLiteral("--dump-dom"),
                             QUrl::fromLocalFile(page).toString()});
    if (!browser.waitForFinished(60000)) {
        browser.kill();
        browser.waitForFinished();
        return {};
    }
    return QString::fromUtf8(browser.readAllStandardOutput());
}

TEST(CidInBrowser, InlinePictureIsResolvedToItsExtractedFile) {
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it)";

    const QByteArray png = pngOfSize(7, 3);
    const QByteArray mail =
        "From: taro@example.jp\r\nSubject: picture\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/related; boundary=\"rr\"\r\n\r\n"
        "--rr\r\nContent-Type: text/html; charset=us-ascii\r\n\r\n"
        "<html><body><p>see</p><img id=\"pic\" src=\"cid:pic@example.jp\"></body></html>\r\n"
        "--rr\r\nContent-Type: image/png; name=\"pic.png\"\r\nContent-Transfer-Encoding: base64\r\n"
        "Content-ID: <pic@example.jp>\r\n\r\n" +
        png.toBase64() + "\r\n--rr--\r\n";
    kivotest::TempProgramFolder folder;
    mimetest::OpenedMail opened = mimetest::OpenMail(folder, mail);
    ASSERT_TRUE(opened.htmlExists);
    QString unused;
    ASSERT_EQ(MailEasyOutModule::HtmlCidLinkChg(opened.view.HtmlFile, *opened.parts, unused), -1);

    // The browser's own reading of the display file names the extracted part.
    const QString dom = dumpDom(chromium, opened.view.HtmlFile);
    const QString part = MailEasyOutModule::PartWorkPath(opened.view.SrcFile, QStringLiteral("pic.png"));
    ASSERT_FALSE(dom.isEmpty());
    EXPECT_TRUE(dom.contains(QStringLiteral("src=\"%1\"").arg(part))) << dom.toStdString();
    QFile extracted(part);
    ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
    EXPECT_EQ(extracted.readAll(), png);

    // And it draws it: the same page beside it, with a script that reports the
    // picture's size once loaded (0x0 when the reference stayed unresolved).
    const QString probe = QFileInfo(opened.view.HtmlFile).absolutePath() + QStringLiteral("/probe.html");
    QFile display(opened.view.HtmlFile);
    ASSERT_TRUE(display.open(QIODevice::ReadOnly));
    QFile page(probe);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(display.readAll() +
               "<script>window.addEventListener('load', () => { const p = document.getElementById('pic');"
               " document.title = 'size ' + p.naturalWidth + 'x' + p.naturalHeight; });</script>");
    page.close();
    const QString drawn = dumpDom(chromium, probe);
    EXPECT_TRUE(drawn.contains(QStringLiteral("<title>size 7x3</title>"))) << drawn.toStdString();
}

}  // namespace

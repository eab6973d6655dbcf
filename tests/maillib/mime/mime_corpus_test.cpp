// Mails built with Python's email package (fixtures/make_mime_corpus.py):
// the text file must be nkf's decoding of the shown parts, the part table
// must hold the rows the script reads off the mail's bytes, and every part
// must come back out equal to the file it was built from.
#include "foundation/tables/table.h"
#include "maillib/html/html_charset.h"
#include "maillib/mime/attachments.h"
#include "platform/cp932.h"
#include "tests/maillib/mime/opened_mail.h"
#include "tests/support/outside_tool.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// KIVO_SOURCE_DIR must expand to a string literal, because it is joined to the rest of the path at
// compile time.
QString corpusScript() { return QStringLiteral(KIVO_SOURCE_DIR "/tests/maillib/mime/fixtures/make_mime_corpus.py"); }

// A file that cannot be opened reads as empty. For the manifest this ends in an empty object,
// which SetUp asserts against.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Comparing digests keeps a failure message to two short hex strings instead of two whole
// attachments.
QByteArray sha256(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

// GoogleTest makes a new fixture object for each test, so each test gets a corpus built afresh in
// its own temporary folder.
class MimeCorpus : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, so the body can rely on
    // the manifest being filled.
    void SetUp() override {
        KIVO_SKIP_WITHOUT_TOOL("nkf");
        KIVO_SKIP_WITHOUT_TOOL("python3");
        corpus_ = folder_.file(QStringLiteral("corpus"));
        QDir().mkpath(corpus_);
        ASSERT_TRUE(kivotest::RunTool(QStringLiteral("python3"), {corpusScript(), corpus_}));
        manifest_ = QJsonDocument::fromJson(fileBytes(corpus_ + "/manifest.json")).object();
        ASSERT_FALSE(manifest_.isEmpty());
    }

    // nkf's Shift-JIS with CR LF line ends; a failing nkf fails the test.
    static QByteArray nkf(const QByteArray& payload) {
        if (payload.isEmpty()) return {};
        // The -x option keeps half-width katakana as they are; nkf would otherwise widen them and
        // the bytes would differ from the text file.
        const std::optional<QByteArray> out =
            kivotest::RunTool(QStringLiteral("nkf"), {"--oc=CP932", "-x", "-Lw"}, payload);
        return out.value_or(QByteArray("nkf failed"));
    }

    kivotest::TempProgramFolder folder_;
    QString corpus_;
    QJsonObject manifest_;
};

TEST_F(MimeCorpus, DisplayFilesAndPartsMatchWhatTheMailsWereBuiltFrom) {
    MailEasyOutModule::InstallAttachmentUi({});
    const QJsonArray mails = manifest_.value(u"mails").toArray();
    // Without a lower limit, an empty or shortened manifest would let the loop pass with little
    // checked.
    ASSERT_GE(mails.size(), 10);
    for (const QJsonValue& value : mails) {
        const QJsonObject entry = value.toObject();
        const QString name = entry.value(u"name").toString();
        mimetest::OpenedMail opened = mimetest::OpenMailFile(corpus_ + u'/' + name);
        ASSERT_EQ(opened.result, -1) << qPrintable(name);

        QByteArray expected;
        // Shown texts are joined in manifest order with nothing between them. These paths are
        // opened as given, whereas mail names and part sources are joined to the corpus folder.
        for (const QJsonValue& text : entry.value(u"texts").toArray()) expected += nkf(fileBytes(text.toString()));
        if (entry.value(u"partial").toBool()) {
            EXPECT_FALSE(opened.txtExists) << qPrintable(name);
        } else {
            EXPECT_EQ(opened.txt, expected) << qPrintable(name);
        }
        if (entry.contains(u"html")) {
            const QByteArray page = nkf(fileBytes(entry.value(u"html").toString()));
            EXPECT_EQ(opened.html, Cp932::encode(HtmlCharset::ShiftJisDeclared(Cp932::decode(page))))
                << qPrintable(name);
        }

        const QJsonArray attachments = entry.value(u"attachments").toArray();
        // An assertion and not an expectation, because the loop below reads a table row for each
        // attachment.
        ASSERT_EQ(opened.parts->rowCount(), attachments.size()) << qPrintable(name);
        QByteArray rows;
        // The list file is compared as a whole, so it takes cells for all the attachments; one
        // part without them turns the comparison off for that mail.
        bool allRows = !attachments.isEmpty();
        for (int i = 0; i < attachments.size(); ++i) {
            const QJsonObject part = attachments[i].toObject();
            if (part.value(u"cells").isArray()) {
                QStringList cells;
                for (const QJsonValue& cell : part.value(u"cells").toArray()) cells << cell.toString();
                rows += mimetest::InfLine(cells);
            } else {
                allRows = false;
            }
            const QString source = part.value(u"source").toString();
            // A part with no source file to compare has had its cells collected above; just the
            // extraction check is passed over.
            if (source.isEmpty()) continue;
            // Table rows count from 1, hence i + 1. This call has to come first, since it writes
            // the work file read below, whose path is made from the mail's path in column 9 and
            // the part's name in column 1.
            MailEasyOutModule::TmpFileExec(*opened.parts, 2, i + 1);
            const QString extracted = MailEasyOutModule::PartWorkPath(opened.parts->cell(i + 1, 9),
                                                                      opened.parts->cell(i + 1, 1));
            EXPECT_EQ(sha256(fileBytes(extracted)), sha256(fileBytes(corpus_ + u'/' + source)))
                << qPrintable(name) << " part " << i + 1;
        }
        if (allRows) {
            EXPECT_EQ(Cp932::decode(opened.inf).toStdString(), Cp932::decode(rows).toStdString()) << qPrintable(name);
        }
    }
}

}  // namespace

// Archives cross with Debian's archivers both ways: what we pack, lhasa
// lists, tests and extracts to the same bytes under the same Shift-JIS name;
// what jlha packs, with each of its methods and header levels, we list and
// extract to the same bytes. Each is called by its own name: "lha" is an
// alternative that points at either. A peer that is installed and fails
// fails the case.
#include "lha_samples.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "platform/cp932.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using lhasample::caseName;
using lhasample::namesIn;
using lhasample::run;

// Contents are made when a case runs, not when the cases are listed.
struct Content {
    const char* label;
    QString name;
    QByteArray (*make)();
};

QByteArray lettersWithoutMatches() {
    QByteArray letters(200000, Qt::Uninitialized);
    quint32 x = 12345;
    for (char& c : letters) c = static_cast<char>('a' + (x = x * 1103515245u + 12345u) % 26);
    return letters;
}

QList<Content> contents() {
    return {
        {"empty", QStringLiteral("empty.txt"), [] { return QByteArray(); }},
        {"one byte", QStringLiteral("a"), [] { return QByteArray("x"); }},
        {"mail text", QStringLiteral("mail.eml"), [] { return lhasample::mailText(300000); }},
        {"does not pack", QStringLiteral("noise.bin"), [] { return lhasample::noise(70000); }},
        {"one repeated byte", QStringLiteral("run.txt"), [] { return QByteArray(150000, 'a'); }},
        {"letters without matches over many blocks", QStringLiteral("letters.txt"), lettersWithoutMatches},
        {"ten megabytes", QStringLiteral("big.eml"), [] { return lhasample::mailText(10 * 1000 * 1000, 3); }},
        {"Japanese name with 0x5C trail bytes", QStringLiteral("ソフト表・能力.txt"),
         [] { return QByteArray("本文\r\n"); }},
        {"name that makes a 256-byte header", QString(218, u'n') + QStringLiteral(".txt"),
         [] { return QByteArray("padded"); }},
    };
}

class OursToLha : public ::testing::TestWithParam<Content> {};

TEST_P(OursToLha, LhaListsTestsAndExtractsTheSameBytes) {
    const Content& c = GetParam();
    const QByteArray data = c.make();
    kivotest::TempProgramFolder folder;
    folder.put(QStringLiteral("src/") + c.name, data);
    QDir().mkpath(folder.file(QStringLiteral("out")));
    ASSERT_EQ(MailEasyOutModule::LzhPack(0, folder.file(QStringLiteral("src/")) + c.name,
                                         folder.file(QStringLiteral("mail")), 0, QStringLiteral(".lzh")),
              -1);
    const QString archive = folder.file(QStringLiteral("mail.lzh"));

    if (!lhasample::installed(QStringLiteral("lhasa"))) GTEST_SKIP() << "lhasa (package lhasa) is not installed";
    const std::optional<QByteArray> listing =
        run(QStringLiteral("lhasa"), {QStringLiteral("l"), archive}, folder.path());
    ASSERT_TRUE(listing) << "lhasa l refused the archive";
    EXPECT_TRUE(listing->contains(" 1 file ")) << listing->constData();
    EXPECT_TRUE(run(QStringLiteral("lhasa"), {QStringLiteral("t"), archive}, folder.path())) << "lhasa t failed";
    ASSERT_TRUE(run(QStringLiteral("lhasa"), {QStringLiteral("xf"), archive}, folder.file(QStringLiteral("out"))));

    const QByteArray diskName = Cp932::encode(c.name);
    ASSERT_EQ(namesIn(folder.file(QStringLiteral("out"))), QList<QByteArray>{diskName});
    // The name on disk is Shift-JIS bytes, which a QString path cannot name.
    EXPECT_TRUE(lhasample::readRaw(folder.file(QStringLiteral("out/")).toUtf8() + diskName) == data);
}

INSTANTIATE_TEST_SUITE_P(Contents, OursToLha, ::testing::ValuesIn(contents()),
                         [](const auto& info) { return caseName(info.param.label); });

struct JlhaCase {
    const char* label;
    const char* command;  // jlha's command with its options; "y" keeps names in Shift-JIS
    Content content;
};

QList<JlhaCase> jlhaCases() {
    // 0x5C trail bytes and capitals, which level-0 and level-1 names keep.
    const Content mail{"", QStringLiteral("ソフト表メール.EML"), [] { return lhasample::mailText(120000, 5); }};
    return {
        {"lh5 level 2", "ay", mail},
        {"lh6", "ayo6", mail},
        {"lh7", "ayo7", mail},
        {"stored", "ayz", mail},
        {"level 0", "ay0", mail},
        {"level 1", "ay1", mail},
        {"empty member", "ay", {"", QStringLiteral("empty.txt"), [] { return QByteArray(); }}},
        {"ten megabytes", "ay", {"", QStringLiteral("big.eml"), [] { return lhasample::mailText(10 * 1000 * 1000, 9); }}},
        {"does not pack", "ay", {"", QStringLiteral("noise.bin"), [] { return lhasample::noise(50000); }}},
    };
}

class JlhaToOurs : public ::testing::TestWithParam<JlhaCase> {};

TEST_P(JlhaToOurs, WeListAndExtractTheSameBytes) {
    const JlhaCase& j = GetParam();
    const QByteArray data = j.content.make();
    kivotest::TempProgramFolder folder;
    const QString src = folder.file(QStringLiteral("src"));
    QDir().mkpath(src);
    QFile source(src + u'/' + j.content.name);
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(data);
    source.close();
    const QString archive = folder.file(QStringLiteral("mail.lzh"));
    if (!lhasample::installed(QStringLiteral("jlha"))) GTEST_SKIP() << "jlha (package jlha-utils) is not installed";
    ASSERT_TRUE(run(QStringLiteral("jlha"), {QString::fromLatin1(j.command), archive, j.content.name}, src))
        << "jlha failed";

    QStringList list;
    EXPECT_EQ(MailEasyOutModule::LzhFileListGet(0, archive, QStringLiteral("W/"), -1, list),
              QStringLiteral("W/") + j.content.name);
    EXPECT_EQ(list, QStringList{QStringLiteral("W/") + j.content.name});

    const QString out = folder.file(QStringLiteral("out"));
    ASSERT_EQ(MailEasyOutModule::LzhExtract(0, archive, out, 0, QStringLiteral(".lzh")), -1);
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{j.content.name});
    QFile extracted(out + u'/' + j.content.name);
    ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
    EXPECT_TRUE(extracted.readAll() == data);
}

INSTANTIATE_TEST_SUITE_P(Methods, JlhaToOurs, ::testing::ValuesIn(jlhaCases()),
                         [](const auto& info) { return caseName(info.param.label); });

}  // namespace

// The search's rules without the window: the targets a list offers, the JIS
// form of a word, the body search over mails made by nkf and packed by jlha
// and by our own packer, the column search's order and wrap, and the hits
// handed to the pop-up notifier as "FindOutList.inf".
#include "mailbox/search/mail_search.h"

#include "foundation/channel/channel_words.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "platform/cp932.h"
#include "store/tree/node_keys.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/support/outside_tool.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <iostream>

#include <gtest/gtest.h>

namespace {

using MailSearch::kBodyItem;

// 駅で会いましょう in a mail's body, and the word searched for.
const QString kSearchBodyText = QStringLiteral("明日は駅で会いましょう。");
const QString kSearchWord = QStringLiteral("駅で会い");

QByteArray SearchMailOf(const QByteArray& charset, const QByteArray& body) {
    return "From: taro@example.jp\r\nSubject: test\r\nContent-Type: text/plain; charset=" + charset +
           "\r\n\r\n" + body + "\r\n";
}

TEST(SearchTargets, MailListsOfferTheBodyAndTheShownMailBeforeTheTreeAndTheColumns) {
    Table mails;
    AllDEF::SetTableColumns(TableKinds::kMail, mails);
    struct Case {
        int kind;
        bool mailChoices;
    };
    const Case cases[] = {{NodeKinds::kHolder, true},   {NodeKinds::kPacked, true},    {NodeKinds::kMemo, true},
                          {NodeKinds::kOutMail, true},  {NodeKinds::kByMailer, true},  {NodeKinds::kAccounts, false},
                          {NodeKinds::kSaveFolder, false}, {NodeKinds::kTop, false}};
    for (const Case& c : cases) {
        const QList<MailSearch::Target> targets = MailSearch::Targets(c.kind, mails);
        const int first = c.mailChoices ? 2 : 0;
        ASSERT_EQ(targets.size(), first + 1 + mails.columnCount()) << c.kind;
        if (c.mailChoices) {
            EXPECT_EQ(targets[0].text, QStringLiteral("メール本文"));
            EXPECT_EQ(targets[0].item, kBodyItem);
            EXPECT_EQ(targets[1].text, QStringLiteral("表示中メール"));
            EXPECT_EQ(targets[1].item, MailSearch::kShownMailItem);
        }
        EXPECT_EQ(targets[first].text, QStringLiteral("ツリー")) << c.kind;
        EXPECT_EQ(targets[first + 1].item, 0);
        EXPECT_EQ(targets[first + 1].text, mails.columnText(1));
    }
}

TEST(SearchTargets, AFillKeepsTheColumnOfTheSameHeaderElseThePositionElseTheFirst) {
    const QList<MailSearch::Target> targets = {{QStringLiteral("メール本文"), -2},
                                               {QStringLiteral("表示中メール"), -3},
                                               {QStringLiteral("ツリー"), -1},
                                               {QStringLiteral("件名"), 0},
                                               {QStringLiteral("差出人"), 1}};
    struct Case {
        const char16_t* kept;
        int position;
        int chosen;
    };
    const Case cases[] = {{u"差出人", 1, 4}, {u"ユーザー", 3, 3}, {u"ユーザー", 9, 0}, {u"", -1, 0},
                          {u"ツリー", 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MailSearch::ChoiceAfterRebuild(targets, QString::fromUtf16(c.kept), c.position), c.chosen)
            << QString::fromUtf16(c.kept).toStdString() << " " << c.position;
}

TEST(SearchTextJis, DropsTheShiftsAroundTheWordAndLeavesAsciiAlone) {
    EXPECT_EQ(MailSearch::SearchTextJis(QStringLiteral("駅")), QByteArray("1X"));
    EXPECT_EQ(MailSearch::SearchTextJis(QStringLiteral("abc")), QByteArray("abc"));
    // Shifts inside a mixed word stay.
    EXPECT_EQ(MailSearch::SearchTextJis(QStringLiteral("駅a駅")), QByteArray("1X\x1b(Ba\x1b$B1X"));
}

class SearchStation : public ::testing::Test {
protected:
    SearchStation() {
        for (int box = 0; box < kivotest::StationBoxes::kBoxes; ++box) QDir().mkpath(MailBoxPath(box));
        QDir().mkpath(WorkFolder());
        AllDEF::SetTableColumns(TableKinds::kMailView, list);
    }
    // A row of the shown list for a mail stored in box.
    void addMail(int box, const QString& msid, const QByteArray& bytes, const QString& from = {}) {
        if (box == MailBoxes::kPacked) {
            const QString plain = WorkFolder() + QStringLiteral("pack/") + msid;
            QDir().mkpath(WorkFolder() + QStringLiteral("pack"));
            write(plain, bytes);
            ASSERT_EQ(MailEasyOutModule::LzhPack(0, plain, MailBoxPath(box) + msid, -1, QStringLiteral(".lzh")), -1);
        } else if (!bytes.isNull()) {
            write(MailBoxPath(box) + msid, bytes);
        }
        const int row = list.addRow(msid);
        list.setCell(row, MailRow::kMessageId, msid);
        list.setCell(row, MailRow::kFrom, from);
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList hitsOf(const QString& text, int item) {
        Table hits;
        AllDEF::SetTableColumns(TableKinds::kMailView, hits);
        int position = 0;
        MailSearch::ListSearch(list, text, item, 1, position, &hits, {});
        QStringList ids;
        for (int r = 1; r <= hits.rowCount(); ++r) ids << hits.cell(r, MailRow::kMessageId);
        return ids;
    }

    kivotest::StationBoxes boxes;
    Table list;
};

// The mails made by nkf and packed by jlha.
class BodySearchWithPeers : public SearchStation {};

TEST_F(BodySearchWithPeers, TheBodySearchFindsTheWordInEachStoredFormAndInsidePackedMail) {
    KIVO_SKIP_WITHOUT_TOOL("nkf");
    const QByteArray utf8 = kSearchBodyText.toUtf8();
    const auto jis = kivotest::RunTool(QStringLiteral("nkf"), {QStringLiteral("-j"), QStringLiteral("-W")}, utf8);
    const auto sjis = kivotest::RunTool(QStringLiteral("nkf"), {QStringLiteral("-s"), QStringLiteral("-W")}, utf8);
    ASSERT_TRUE(jis && sjis);
    ASSERT_TRUE(jis->contains('\x1b')) << "nkf made no ISO-2022-JP";
    addMail(MailBoxes::kReceive, QStringLiteral("KS-JIS"), SearchMailOf("ISO-2022-JP", *jis));
    addMail(MailBoxes::kReceived, QStringLiteral("KS-SJIS"), SearchMailOf("Shift_JIS", *sjis));
    addMail(MailBoxes::kSent, QStringLiteral("KS-UTF8"), SearchMailOf("UTF-8", utf8));
    addMail(MailBoxes::kPacked, QStringLiteral("KS-PACKED"), SearchMailOf("ISO-2022-JP", *jis));
    addMail(MailBoxes::kReceive, QStringLiteral("KS-OTHER"),
            SearchMailOf("ISO-2022-JP", *kivotest::RunTool(QStringLiteral("nkf"), {QStringLiteral("-j")},
                                                            QStringLiteral("駅ではない話").toUtf8())));
    addMail(MailBoxes::kReceive, QStringLiteral("KS-MISSING"), QByteArray());
    if (kivotest::ToolInstalled(QStringLiteral("jlha"))) {
        const QString plain = WorkFolder() + QStringLiteral("KS-JLHA");
        write(plain, SearchMailOf("ISO-2022-JP", *jis));
        ASSERT_TRUE(kivotest::RunTool(QStringLiteral("jlha"),
                                      {QStringLiteral("aq"), MailBoxPath(MailBoxes::kPacked) + "KS-JLHA.lzh", plain}));
        QFile::remove(plain);
        const int row = list.addRow(QStringLiteral("KS-JLHA"));
        list.setCell(row, MailRow::kMessageId, QStringLiteral("KS-JLHA"));
    }

    QStringList expected{QStringLiteral("KS-JIS"), QStringLiteral("KS-SJIS"), QStringLiteral("KS-UTF8"),
                         QStringLiteral("KS-PACKED")};
    if (list.rowCount() == 7) expected << QStringLiteral("KS-JLHA");
    else std::cerr << "jlha is not installed: the archive of its own packer only\n";
    EXPECT_EQ(hitsOf(kSearchWord, kBodyItem), expected);
    // The packed mails were unpacked into WORK/ and stay for the next search.
    EXPECT_TRUE(QFile::exists(WorkFolder() + QStringLiteral("KS-PACKED")));
    EXPECT_EQ(hitsOf(kSearchWord, kBodyItem), expected);
    // ASCII without regard to case, and a wildcard over the whole file.
    EXPECT_EQ(hitsOf(QStringLiteral("TARO@EXAMPLE"), kBodyItem).size(), expected.size() + 1);
    EXPECT_EQ(hitsOf(QStringLiteral("From: taro*"), kBodyItem).size(), expected.size() + 1);
    EXPECT_TRUE(hitsOf(QStringLiteral("taro*"), kBodyItem).isEmpty()) << "a wildcard covers the whole text";
}

// Mails whose bytes hide the word: the search looks at the text they show.
TEST_F(SearchStation, TheBodySearchFindsTheWordInTheTextAMailShows) {
    const QByteArray base64 = kSearchBodyText.toUtf8().toBase64();
    struct Case {
        const char* msid;
        QByteArray mail;
        bool hit;
    };
    const Case cases[] = {
        {"KS-B64", "Content-Type: text/plain; charset=\"utf-8\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64, true},
        {"KS-HTML",
         "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
         "<p>=E9=A7=85=E3=81=A7<b>=E4=BC=9A=E3=81=84</b></p>\r\n",
         true},
        // Quoted-printable that no header names, told by its escapes.
        {"KS-QP-UNNAMED", "Content-Type: text/plain\r\n\r\n=E9=A7=85=E3=81=A7=E4=BC=9A=E3=81=84\r\n", true},
        {"KS-ATTACHED",
         "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nplain\r\n--b\r\n"
         "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64 +
             "\r\n--b--\r\n",
         false},
        {"KS-OTHER-B64",
         "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
             QStringLiteral("駅ではない話").toUtf8().toBase64(),
         false},
    };
    QStringList expected;
    for (const Case& c : cases) {
        addMail(MailBoxes::kReceived, QString::fromLatin1(c.msid), "From: taro@example.jp\r\n" + c.mail);
        if (c.hit) expected << QString::fromLatin1(c.msid);
    }
    EXPECT_EQ(hitsOf(kSearchWord, kBodyItem), expected);
    // A wildcard covers the whole shown text as it covers the whole file.
    EXPECT_EQ(hitsOf(QStringLiteral("*駅で会い*"), kBodyItem), expected);
    EXPECT_TRUE(hitsOf(QStringLiteral("会い*"), kBodyItem).isEmpty());
    // The stored bytes are searched as before: the sender's address is in every header.
    EXPECT_EQ(hitsOf(QStringLiteral("TARO@EXAMPLE"), kBodyItem).size(), std::size(cases));
}

// The stored bytes are scanned in blocks: the word is found wherever it lies,
// at a block's edge, at the file's end and past the first read, its letters
// in either case; a word the file cuts short is none.
TEST_F(SearchStation, TheBodySearchFindsAWordWhereverItLiesInTheFile) {
    struct Case {
        const char* msid;
        qsizetype before;
        QByteArray written;
        qsizetype after;
        bool hit;
    };
    const Case cases[] = {
        {"KS-AT0", 0, "KivoWord", 40, true},          {"KS-AT15", 15, "kivoword", 40, true},
        {"KS-AT16", 16, "KIVOWORD", 40, true},        {"KS-AT17", 17, "kIVOWORd", 40, true},
        {"KS-ACROSS", 9, "KivoWord", 40, true},       {"KS-SHORT", 2, "KivoWord", 2, true},
        {"KS-AT-END", 40, "KivoWord", 0, true},       {"KS-PAST-READ", 200 * 1024, "KivoWord", 0, true},
        {"KS-CUT", 40, "KivoWor", 0, false},          {"KS-NEAR", 40, "KivoWore", 40, false},
        {"KS-SPLIT", 30, "Kivo Word", 40, false},
    };
    QStringList expected;
    for (const Case& c : cases) {
        addMail(MailBoxes::kReceived, QString::fromLatin1(c.msid),
                QByteArray(c.before, '.') + c.written + QByteArray(c.after, '.'));
        if (c.hit) expected << QString::fromLatin1(c.msid);
    }
    EXPECT_EQ(hitsOf(QStringLiteral("kivoword"), kBodyItem), expected);
}

// Only Latin letters are matched in either case: a byte of a Japanese
// character (a Shift-JIS second byte, a byte of a JIS two-byte run) is
// matched exactly, and in shown Shift-JIS text a word never starts on a
// second byte.
TEST_F(SearchStation, TheBodySearchIgnoresTheCaseOfLatinLettersOnly) {
    const QByteArray sjisHeader = "Content-Type: text/plain; charset=Shift_JIS\r\n";
    const QByteArray sjisBase64 = sjisHeader + "Content-Transfer-Encoding: base64\r\n\r\n";
    const QByteArray jisHeader = "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\n";
    struct Case {
        const char* msid;
        const char16_t* word;
        QByteArray mail;
        bool hit;
    };
    const Case cases[] = {
        // ア is 83 41, ヂ is 83 61.
        {"KS-SJIS-A", u"ア", sjisHeader + "\r\n\x83\x41\r\n", true},
        {"KS-SJIS-DI", u"ア", sjisHeader + "\r\n\x83\x61\r\n", false},
        {"KS-SJIS-DI-B64", u"ア", sjisBase64 + "g2E=\r\n", false},
        // ャA is 83 83 41: ア's bytes across two characters.
        {"KS-SJIS-ACROSS", u"ア", sjisHeader + "\r\n\x83\x83\x41\r\n", false},
        // 袷 is 0A in JIS, 衣 is 0a.
        {"KS-JIS-AWASE", u"袷", jisHeader + "\x1b$B0A\x1b(B\r\n", true},
        {"KS-JIS-KOROMO", u"袷", jisHeader + "\x1b$B0a\x1b(B\r\n", false},
        {"KS-LATIN-BY-KANJI", u"abc", sjisHeader + "\r\n\x89\x77" "ABC\r\n", true},
        // メabc shown: メ's second byte 81 lies in the first bytes' range.
        {"KS-LATIN-SHOWN", u"ABC", sjisBase64 + "g4FhYmM=\r\n", true},
        // 駅でabc in each stored form and shown.
        {"KS-MIXED-SJIS", u"駅でABC", sjisHeader + "\r\n\x89\x77\x82\xc5" "abc\r\n", true},
        {"KS-MIXED-JIS", u"駅でABC", jisHeader + "\x1b$B1X$G\x1b(Babc\r\n", true},
        // ｶﾅ as older mailers wrote half-width katakana into ISO-2022-JP.
        {"KS-KANA-JIS", u"ｶﾅ", jisHeader + "\x1b(I6E\x1b(B\r\n", true},
        {"KS-MIXED-UTF8", u"駅でABC", "\r\n" + QStringLiteral("駅でabc").toUtf8(), true},
        {"KS-MIXED-SHOWN", u"駅でABC", sjisBase64 + "iXeCxWFiYw==\r\n", true},
        // ゲ is 83 51: a lone q is not its second byte, but the Q after it is found.
        {"KS-TRAIL-Q", u"q", sjisBase64 + "g1E=\r\n", false},
        {"KS-GE-Q", u"q", sjisBase64 + "g1FR\r\n", true},
    };
    for (const Case& c : cases) {
        list.clearRows();
        addMail(MailBoxes::kReceived, QString::fromLatin1(c.msid), "From: taro@example.jp\r\n" + c.mail);
        EXPECT_EQ(hitsOf(QString::fromUtf16(c.word), kBodyItem).size(), c.hit ? 1 : 0) << c.msid;
    }
}

// Mails of later boxes make the search list a box that keeps missing: the
// mails of that box after it are found, and the first box that holds a mail
// is still the one read.
TEST_F(SearchStation, TheBodySearchFindsEachBoxsMailsAfterManyMisses) {
    for (int n = 0; n < 100; ++n)
        addMail(MailBoxes::kReceived, QStringLiteral("KS-LATER%1").arg(n), "nothing to find here\r\n");
    addMail(MailBoxes::kReceive, QStringLiteral("KS-FIRST"), "KivoWord\r\n");
    // The same mail in both boxes: the first box's copy holds the word.
    write(MailBoxPath(MailBoxes::kReceived) + QStringLiteral("KS-BOTH"), "nothing\r\n");
    addMail(MailBoxes::kReceive, QStringLiteral("KS-BOTH"), "KivoWord\r\n");
    addMail(MailBoxes::kReceived, QStringLiteral("KS-LAST"), "KivoWord\r\n");
    EXPECT_EQ(hitsOf(QStringLiteral("kivoword"), kBodyItem),
              QStringList({QStringLiteral("KS-FIRST"), QStringLiteral("KS-BOTH"), QStringLiteral("KS-LAST")}));
}

TEST_F(SearchStation, AnArchiveThatCannotBeUnpackedIsSkipped) {
    write(MailBoxPath(MailBoxes::kPacked) + QStringLiteral("KS-BROKEN.lzh"), "not an archive 1X");
    const int row = list.addRow(QStringLiteral("KS-BROKEN"));
    list.setCell(row, MailRow::kMessageId, QStringLiteral("KS-BROKEN"));
    QByteArray text;
    EXPECT_FALSE(MailSearch::MailTextRead(QStringLiteral("KS-BROKEN"), text));
    EXPECT_TRUE(hitsOf(QStringLiteral("駅"), kBodyItem).isEmpty());
}

// The column search: from where it stands, wrapping, forward or backward, the
// sender compared without regard to case.
TEST_F(SearchStation, TheColumnSearchStepsFromHitToHitAndWraps) {
    const char* senders[] = {"Taro@example.jp", "hanako@example.jp", "TARO.second@example.jp", "jiro@example.jp",
                             "taro3@example.jp"};
    for (int i = 0; i < 5; ++i)
        addMail(MailBoxes::kReceive, QStringLiteral("KS-COL%1").arg(i + 1), QByteArray(),
                QString::fromLatin1(senders[i]));
    struct Case {
        int direction;
        int start;
        std::vector<int> hits;
    };
    const Case cases[] = {{1, 0, {1, 3, 5, 1, 3}}, {-1, 0, {5, 3, 1, 5}}, {1, 4, {5, 1, 3}}, {-1, 3, {1, 5, 3}}};
    for (const Case& c : cases) {
        int position = c.start;
        std::vector<int> seen;
        for (size_t i = 0; i < c.hits.size(); ++i)
            seen.push_back(MailSearch::ListSearch(list, QStringLiteral("taro"), MailRow::kFrom, c.direction, position,
                                                  nullptr, {}));
        EXPECT_EQ(seen, c.hits) << "direction " << c.direction << " from " << c.start;
    }
    int position = 2;
    EXPECT_EQ(MailSearch::ListSearch(list, QStringLiteral("nobody"), MailRow::kFrom, 1, position, nullptr, {}), 0);
    EXPECT_EQ(position, 2) << "a search without a hit goes once round the list";
    // The stop request ends the search at once.
    EXPECT_EQ(MailSearch::ListSearch(list, QStringLiteral("taro"), MailRow::kFrom, 1, position, nullptr,
                                     {[] { return true; }, {}}),
              0);
}

// The choice named by a column's header searches that column's cells, in the
// step search and the collecting one alike.
TEST_F(SearchStation, EachColumnChoiceSearchesTheColumnItNames) {
    addMail(MailBoxes::kReceive, QStringLiteral("KS-C1"), QByteArray(), QStringLiteral("taro@example.jp"));
    addMail(MailBoxes::kReceive, QStringLiteral("KS-C2"), QByteArray(), QStringLiteral("hanako@example.jp"));
    list.setCell(1, MailRow::kTitle, QStringLiteral("会議の件"));
    list.setCell(2, MailRow::kDate, QStringLiteral("2024/05/01 10:00:00"));
    list.setCell(2, MailRow::kTo, QStringLiteral("taro@example.jp"));
    struct Case {
        const char16_t* header;
        const char16_t* text;
        int row;
    };
    const Case cases[] = {{u"差出人", u"taro*", 1},           {u"差出人", u"hanako*", 2},
                          {u"ﾀｲﾄﾙ", u"会議*", 1},            {u"日付", u"2024/05/01*", 2},
                          {u"宛先", u"taro*", 2},             {u"ﾒｯｾｰｼﾞID", u"KS-C1", 1}};
    const QList<MailSearch::Target> targets = MailSearch::Targets(NodeKinds::kHolder, list);
    for (const Case& c : cases) {
        const QString header = QString::fromUtf16(c.header);
        const auto target = std::find_if(targets.begin(), targets.end(),
                                         [&header](const MailSearch::Target& t) { return t.text == header; });
        ASSERT_NE(target, targets.end()) << header.toStdString();
        int position = 0;
        EXPECT_EQ(MailSearch::ListSearch(list, QString::fromUtf16(c.text), target->item, 1, position, nullptr, {}),
                  c.row)
            << header.toStdString();
        EXPECT_EQ(hitsOf(QString::fromUtf16(c.text), target->item),
                  QStringList{list.cell(c.row, MailRow::kMessageId)})
            << header.toStdString();
    }
}

TEST_F(SearchStation, CollectedHitsGoToThePopUpAsFindOutList) {
    kivotest::MainSide main;
    QDir().mkpath(WorkFolder());
    ASSERT_TRUE(Companions::TaskActiveChkAndStart(SlotPopUp));
    for (int i = 0; i < 4; ++i)
        addMail(MailBoxes::kReceived, QStringLiteral("KS-HIT%1").arg(i + 1), QByteArray(),
                i % 2 == 0 ? QStringLiteral("母 <mother@example.jp>") : QStringLiteral("other@example.jp"));
    list.setCell(3, MailRow::kState, QStringLiteral("削除"));
    Table hits;
    AllDEF::SetTableColumns(TableKinds::kMailView, hits);
    QList<int> counted;
    int position = 0;
    MailSearch::ListSearchLinks links;
    links.hitCounted = [&counted](int count) { counted << count; };
    EXPECT_EQ(MailSearch::ListSearch(list, QStringLiteral("母"), MailRow::kFrom, 1, position, &hits, links), 2);
    EXPECT_EQ(counted, (QList<int>{1, 2}));
    ASSERT_TRUE(MailSearch::HitsPublish(hits, QStringLiteral("母")));

    // 25 quoted cells a line, the row marked deleted kept.
    QFile saved(MailSearch::FindOutListPath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = saved.readAll().split('\n');
    int rows = 0;
    for (QByteArray line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty() || !line.startsWith('"')) continue;
        ++rows;
        EXPECT_EQ(line.count("\",\""), 24) << line.constData();
    }
    EXPECT_EQ(rows, 2);
    Table back;
    AllDEF::SetTableColumns(TableKinds::kMailView, back);
    LVBaseModule::LoadTableFile(back, MailSearch::FindOutListPath(), 100, 0);
    ASSERT_EQ(back.rowCount(), 2);
    EXPECT_EQ(back.cell(2, MailRow::kState), QStringLiteral("削除"));

    ASSERT_TRUE(main.waitTook(SlotPopUp, 1));
    const QStringList popUp = main.took(SlotPopUp).first().split(u'\t');
    ASSERT_EQ(popUp.size(), 9);
    EXPECT_EQ(popUp[0], QStringLiteral("PopUp"));
    EXPECT_EQ(popUp[1], MailSearch::FindOutListPath());
    EXPECT_EQ(popUp[2], WorkFolder());
    EXPECT_EQ(popUp[5], QStringLiteral("-1"));
    EXPECT_EQ(popUp[8], QStringLiteral("検索結果〔母〕"));

    // No hits: nothing saved, nothing asked.
    Table none;
    AllDEF::SetTableColumns(TableKinds::kMail, none);
    EXPECT_FALSE(MailSearch::HitsPublish(none, QStringLiteral("x")));
}

}  // namespace

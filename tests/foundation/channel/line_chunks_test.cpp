// Long lines on the channel: how a line is cut, and that the receiving side
// gives back exactly the line, whatever its length.
#include "foundation/channel/line_chunks.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace {

// Cuts long lines into numbered chunks and joins them again, first with LineChunks::Cut and Joiner
// alone, then over a real channel between two windows. The text made here repeats every 80
// characters while a full chunk holds 512, so neighbouring chunks begin at different points of the
// cycle and a swap would show. Joiner::take returns either a whole line or an empty string with
// its flag set, meaning that the chunk is held. The stray cases pin what is not a chunk at all,
// and the channel test adds the answer sent back for each held one.
QString textOf(qsizetype n) {
    QString text;
    for (qsizetype i = 0; i < n; ++i) text.append(QChar(u'あ' + int(i % 80)));
    return text;
}

struct CutCase {
    qsizetype length;
    int messages;
};

class LineChunksTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(LineChunksTest, ChunksGoInOrderAndTheReceiverGetsTheWholeLine) {
    const QString text = textOf(GetParam().length);
    const QStringList messages = LineChunks::Cut(text);
    // Stops the test on a wrong count, because the marks checked below are built from that count.
    ASSERT_EQ(messages.size(), GetParam().messages);
    if (messages.size() == 1) {
        EXPECT_EQ(messages[0], text) << "a short line travels as it stands";
    }
    QString rejoined;
    // The size test in the condition skips the loop for a single message, which carries no mark.
    for (qsizetype i = 0; messages.size() > 1 && i < messages.size(); ++i) {
        const QString mark = QStringLiteral("Continue\t%1/%2\t").arg(i + 1).arg(messages.size());
        EXPECT_TRUE(messages[i].startsWith(mark)) << messages[i].left(20).toStdString();
        // The limit applies to the text alone; the mark comes on top of it.
        EXPECT_LE(messages[i].size() - mark.size(), LineChunks::kChunkChars);
        rejoined += messages[i].mid(mark.size());
    }
    if (messages.size() > 1) {
        EXPECT_EQ(rejoined, text) << "the first chunk goes first";
    }

    LineChunks::Joiner joiner;
    QStringList lines;
    int held = 0;
    for (const QString& m : messages) {
        bool wasHeld = false;
        const QString line = joiner.take(2, 0, m, wasHeld);
        if (wasHeld) ++held;
        else lines.append(line);
    }
    // Every message but the last is held, and the last one hands over the joined line.
    EXPECT_EQ(held, GetParam().messages - 1);
    EXPECT_EQ(lines, QStringList{text});
}

// The edges lie around multiples of 512: 512 still fits one message, 513 needs two, 1025 needs
// three, and 5000 gives nine full chunks and one of 392.
INSTANTIATE_TEST_SUITE_P(Lengths, LineChunksTest,
                         ::testing::Values(CutCase{1, 1}, CutCase{511, 1}, CutCase{512, 1}, CutCase{513, 2},
                                           CutCase{1024, 2}, CutCase{1025, 3}, CutCase{5000, 10}));

// The first two arguments of take together name a stream. Three are open at once here, (1,0),
// (1,3) and (2,0), and two of them share each number, so a joiner keyed by one argument alone
// would mix them up.
TEST(LineChunksJoinerTest, ChunksOfTwoSendersAndTwoReceiversStayApart) {
    const QStringList a = LineChunks::Cut(textOf(700));
    const QStringList b = LineChunks::Cut(QString(600, QLatin1Char('b')));
    LineChunks::Joiner joiner;
    bool held = false;
    joiner.take(1, 0, a[0], held);
    joiner.take(1, 3, b[0], held);
    joiner.take(2, 0, b[0], held);
    EXPECT_EQ(joiner.take(1, 0, a[1], held), textOf(700));
    EXPECT_EQ(joiner.take(1, 3, b[1], held), QString(600, QLatin1Char('b')));
    // Forgets the first chunk held for (2,0). The second then has nothing to follow and comes back
    // as it stands, mark included.
    joiner.dropFor(2);
    EXPECT_EQ(joiner.take(2, 0, b[1], held), b[1]) << "chunks of a released slot are not glued to its next line";
    EXPECT_FALSE(held);
}

// Messages that begin with the mark but are no chunk that follows a first
// one: each is handed over as it stands, and the line after it is not
// touched.
struct StrayCase {
    const char* name;
    QStringList before;  // sent first, by the same sender
    QString stray;
};

class LineChunksStrayTest : public ::testing::TestWithParam<StrayCase> {};

TEST_P(LineChunksStrayTest, IsHandedOverAsItStands) {
    LineChunks::Joiner joiner;
    bool held = false;
    for (const QString& m : GetParam().before) joiner.take(0, 3, m, held);
    EXPECT_EQ(joiner.take(0, 3, GetParam().stray, held), GetParam().stray);
    // Where a first chunk was sent before, held is still true from it, so this also shows that
    // take clears the flag and does not only set it.
    EXPECT_FALSE(held);
    // An ordinary line must get through afterwards, with nothing held earlier put in front of it.
    EXPECT_EQ(joiner.take(0, 3, QStringLiteral("Quit"), held), QStringLiteral("Quit"));
}

// 1500 characters give chunks of 512, 512 and 476.
QStringList threeChunks() { return LineChunks::Cut(QString(1500, QLatin1Char('x'))); }

// A chunk counts only with the exact spelling and the next place. "01/2" would be a first chunk if
// read as a number, but the leading zero rules it out; "2/5" has the right place after "1/3" but
// another count; "1/1" is never cut, since a single message has no mark. The count in the last row
// is beyond 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineChunksStrayTest,
    ::testing::Values(StrayCase{"NoPlace", {}, QStringLiteral("Continue\tDEL\tabc")},
                      StrayCase{"BareWord", {}, QStringLiteral("Continue\t")},
                      StrayCase{"LaterChunkWithoutFirst", {}, threeChunks()[1]},
                      StrayCase{"LastChunkWithoutFirst", {}, threeChunks()[2]},
                      StrayCase{"ChunkSkipped", {threeChunks()[0]}, threeChunks()[2]},
                      StrayCase{"OtherCount", {threeChunks()[0]}, QStringLiteral("Continue\t2/5\tx")},
                      StrayCase{"OneOfOne", {}, QStringLiteral("Continue\t1/1\tx")},
                      StrayCase{"ZeroPlace", {}, QStringLiteral("Continue\t0/2\tx")},
                      StrayCase{"PlaceBeyondCount", {}, QStringLiteral("Continue\t3/2\tx")},
                      StrayCase{"LeadingZero", {}, QStringLiteral("Continue\t01/2\tx")},
                      StrayCase{"HugeCount", {}, QStringLiteral("Continue\t1/99999999999999999999\tx")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineChunksJoinerTest, AWholeLineBetweenChunksGoesThroughAndTheLongLineStillCompletes) {
    LineChunks::Joiner joiner;
    bool held = false;
    EXPECT_EQ(joiner.take(0, 2, threeChunks()[0], held), QString());
    // The whole line passes at once and leaves the held chunk alone, so the second and third
    // chunks still find their first.
    EXPECT_EQ(joiner.take(0, 2, QStringLiteral("Ack"), held), QStringLiteral("Ack"));
    EXPECT_EQ(joiner.take(0, 2, threeChunks()[1], held), QString());
    EXPECT_TRUE(held);
    EXPECT_EQ(joiner.take(0, 2, threeChunks()[2], held), QString(1500, QLatin1Char('x')));
}

// The order matters: the channel is created, each window takes its slot, and the handlers are
// connected before anything is sent. Each handler fetches its line by the key code it was given.
TEST(LineChunksChannelTest, ReceiverAnswersHeldChunksAndItsProgramSeesOnlyWholeLines) {
    kivotest::TempProgramFolder folder;
    KivoMapWindow main;
    KivoMapWindow composer;
    ASSERT_TRUE(QOR_Module::ChannelCreate());
    ASSERT_TRUE(QOR_Module::ChannelUseSet(SlotMain, &main));
    ASSERT_TRUE(QOR_Module::ChannelUseSet(SlotMailS, &composer));
    QStringList toMain;
    QStringList toComposer;
    QObject::connect(&main, &KivoMapWindow::keyDown, [&](int keyCode) {
        int from = -1;
        // For a held chunk ChannelDataGet gives back an empty line, which is left out so that the
        // lists hold only what a program would act on.
        if (const QString line = QOR_Module::ChannelDataGet(keyCode, from, 1); !line.isEmpty()) toMain.append(line);
    });
    QObject::connect(&composer, &KivoMapWindow::keyDown, [&](int keyCode) {
        int from = -1;
        if (const QString line = QOR_Module::ChannelDataGet(keyCode, from, 1); !line.isEmpty())
            toComposer.append(line);
    });
    // "Send" and its tab add 5 to the 1100 characters, so 1105 are cut into three chunks, of which
    // two are held and answered.
    const QString text = QStringLiteral("Send\t") + textOf(1100);
    for (const QString& message : LineChunks::Cut(text))
        ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, message, SlotMailS));
    // Waits for both directions, as the joined line and the two answers arrive in different
    // windows.
    ASSERT_TRUE(EventWait::until([&] { return !toComposer.isEmpty() && toMain.size() == 2; }, 10000));
    EXPECT_EQ(toComposer, QStringList{text});
    EXPECT_EQ(toMain, (QStringList{ChannelWord::Ack, ChannelWord::Ack})) << "one answer per held chunk";
    // A stray continuation from the composer reaches the main program as it
    // stands, and the composer's next line is its own.
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMailS, QStringLiteral("Continue\tstray"), SlotMain));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMailS, ChannelWord::Ack, SlotMain));
    // Two lines are added to the two answers already there, hence 4, and mid(2) below skips those
    // answers.
    ASSERT_TRUE(EventWait::until([&] { return toMain.size() == 4; }, 10000));
    EXPECT_EQ(toMain.mid(2), (QStringList{QStringLiteral("Continue\tstray"), ChannelWord::Ack}));
    // The slots were given the addresses of local windows, so they are closed while both windows
    // still exist.
    QOR_Module::ChannelClose(SlotMailS);
    QOR_Module::ChannelClose(SlotMain);
}

}  // namespace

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

TEST_P(LineChunksTest, MarkedChunksGoFirstAndTheReceiverGetsTheWholeLine) {
    const QString text = textOf(GetParam().length);
    const QStringList messages = LineChunks::Cut(text);
    ASSERT_EQ(messages.size(), GetParam().messages);
    // Only the last message sent is unmarked: it is the line's beginning.
    for (qsizetype i = 0; i + 1 < messages.size(); ++i) {
        EXPECT_TRUE(LineChunks::IsMarked(messages[i])) << i;
        EXPECT_LE(messages[i].size() - 9, LineChunks::kChunkChars);
    }
    EXPECT_FALSE(LineChunks::IsMarked(messages.last()));
    EXPECT_EQ(messages.last(), text.left(LineChunks::kChunkChars));

    LineChunks::Joiner joiner;
    QStringList lines;
    int held = 0;
    for (const QString& m : messages) {
        bool wasHeld = false;
        const QString line = joiner.take(2, 0, m, wasHeld);
        if (wasHeld) ++held;
        else lines.append(line);
    }
    EXPECT_EQ(held, GetParam().messages - 1);
    EXPECT_EQ(lines, QStringList{text});
}

INSTANTIATE_TEST_SUITE_P(Lengths, LineChunksTest,
                         ::testing::Values(CutCase{1, 1}, CutCase{511, 1}, CutCase{512, 1}, CutCase{513, 2},
                                           CutCase{1024, 2}, CutCase{1025, 3}, CutCase{5000, 10}));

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
    joiner.dropFor(2);
    EXPECT_EQ(joiner.take(2, 0, QStringLiteral("Quit"), held), QStringLiteral("Quit"))
        << "chunks of a released slot are not glued to its next line";
}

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
        if (const QString line = QOR_Module::ChannelDataGet(keyCode, from, 1); !line.isEmpty()) toMain.append(line);
    });
    QObject::connect(&composer, &KivoMapWindow::keyDown, [&](int keyCode) {
        int from = -1;
        if (const QString line = QOR_Module::ChannelDataGet(keyCode, from, 1); !line.isEmpty())
            toComposer.append(line);
    });
    const QString text = QStringLiteral("Send\t") + textOf(1100);
    for (const QString& message : LineChunks::Cut(text))
        ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, message, SlotMailS));
    ASSERT_TRUE(EventWait::until([&] { return !toComposer.isEmpty() && toMain.size() == 2; }, 10000));
    EXPECT_EQ(toComposer, QStringList{text});
    EXPECT_EQ(toMain, (QStringList{ChannelWord::Ack, ChannelWord::Ack})) << "one answer per held chunk";
    QOR_Module::ChannelClose(SlotMailS);
    QOR_Module::ChannelClose(SlotMain);
}

}  // namespace

// The channel module: field splitting, the companion record on the line, and
// where the main program's receiver puts a line.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace {

// Covers the channel module from plain text up to live delivery. Field splitting comes first, then
// CompanionRecordMake and CompanionRecordRead, which turn a record into one tab-separated line and
// back. Next come the choice of a route for a line that reaches the main program and the slot
// state that follows from it. The last test sends text through a real slot and reads it both
// decoded and raw. Most cases are table rows, so a new rule usually needs only a new row.
struct SplitCase {
    const char* name;
    QString text;
    int slotCount;
    QStringList expected;
};

class FieldSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(FieldSplitTest, FillsSlotsFromTheFirst) {
    const SplitCase& c = GetParam();
    // Filled with "old" so that a slot left unwritten shows. The rows expect blanks in the spare
    // slots, and the number of slots stays as the caller set it.
    QStringList slotList(c.slotCount, QStringLiteral("old"));
    QOR_Module::FieldSplit(c.text, slotList, QStringLiteral("\t"));
    EXPECT_EQ(slotList, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldSplitTest,
    ::testing::Values(
        SplitCase{"empty_text_fills_nothing", "", 3, {"", "", ""}},
        SplitCase{"fewer_fields_than_slots", "a\tb", 4, {"a", "b", "", ""}},
        SplitCase{"empty_fields_stay", "a\t\tc", 3, {"a", "", "c"}},
        SplitCase{"rest_dropped_when_slots_run_out", "a\tb\tc\td", 2, {"a", "b"}},
        SplitCase{"trailing_separator_gives_empty_field", "a\t", 3, {"a", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// The capital X is not a separator for "x", so the text splits once, into "aXb" and "c".
TEST(FieldSplitTest, SeparatorIsMatchedExactly) {
    QStringList two(2);
    QOR_Module::FieldSplit(QStringLiteral("aXbxc"), two, QStringLiteral("x"));
    EXPECT_EQ(two, (QStringList{"aXb", "c"}));
}

// The second argument is an upper limit: "a\tb" with 5 gives two fields and no padding, and 0 acts
// like 1, giving the whole line. With 2, "a\t\t" gives "a" and a lone tab, because splitting ends
// at the first separator.
TEST(SplitKeepingRestTest, TheLastFieldKeepsTheRestWithItsTabs) {
    struct Case {
        QString line;
        int parts;
        QStringList fields;
    };
    const Case cases[] = {
        {"a\tb\tc", 2, {"a", "b\tc"}},
        {"a\tb\tc", 3, {"a", "b", "c"}},
        {"a\tb", 5, {"a", "b"}},
        {"a\t\t", 2, {"a", "\t"}},
        {"", 3, {""}},
        {"a\tb", 1, {"a\tb"}},
        {"a\tb", 0, {"a\tb"}},
    };
    for (const Case& c : cases) EXPECT_EQ(QOR_Module::SplitKeepingRest(c.line, c.parts), c.fields) << c.line.toStdString();
}

// Leaves the three texts between the option and the sent flag unset, so the line made from it has
// three empty fields there, seen as four tabs in a row.
CompanionRecord sample() {
    CompanionRecord r;
    r.FilePath = QStringLiteral("/station/受信/0123456789abcdef");
    r.BoxNo = 2;
    r.SenderAddress = QStringLiteral("taro@example.jp");
    r.Mode = 1;
    r.OptionText = ChannelWord::DefaultHtmlInfo;
    r.SentFlag = 1;
    return r;
}

TEST(CompanionRecordTest, LineHoldsTenFieldsInOrder) {
    const QString line = QOR_Module::CompanionRecordMake(ChannelWord::Mail, sample());
    EXPECT_EQ(line, QStringLiteral("Mail\t/station/受信/0123456789abcdef\t2\ttaro@example.jp\t1\t") +
                        ChannelWord::DefaultHtmlInfo + QStringLiteral("\t\t\t\t1"));
}

struct ReadCase {
    const char* name;
    QString line;
    // -1 takes the mode from the line; any other value is stored in the record in place of the
    // line's.
    int mode;
    QString kind, filePath, sender;
    qint16 boxNo, recordMode, sentFlag;
    QString extra;
};

class CompanionRecordReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CompanionRecordReadTest, ReadsTheFields) {
    const ReadCase& c = GetParam();
    CompanionRecord r;
    // DateText is not among the ten fields. Setting it beforehand shows that reading fills in the
    // record and does not reset it.
    r.DateText = QStringLiteral("kept");
    QOR_Module::CompanionRecordRead(c.line, r, c.mode);
    EXPECT_EQ(r.Kind, c.kind);
    EXPECT_EQ(r.FilePath, c.filePath);
    EXPECT_EQ(r.SenderAddress, c.sender);
    EXPECT_EQ(r.BoxNo, c.boxNo);
    EXPECT_EQ(r.Mode, c.recordMode);
    EXPECT_EQ(r.SentFlag, c.sentFlag);
    EXPECT_EQ(r.ExtraText, c.extra);
    EXPECT_EQ(r.DateText, QStringLiteral("kept")) << "fields that never travel are left alone";
}

// In these literals "\to" is a tab and then the field "o", and "\tt" a tab and then "t". Numbers
// are read from their leading digits after blanks and a sign, so " 12ab" gives 12, "-1" gives -1
// and "yes" gives 0. A line that ends early leaves the remaining fields empty or 0, and anything
// past the tenth field is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompanionRecordReadTest,
    ::testing::Values(
        ReadCase{"empty_sender_reads_empty", "Send\tf\t3\t\t2\to\tt\tfr\tx\t1", -1, "Send", "f", "", 3, 2, 1, "x"},
        ReadCase{"more_than_ten_fields_reads_first_ten", "Mail\tf\t1\ts\t0\to\tt\tfr\tx\t1\tEXTRA\t9\t9", -1, "Mail", "f", "s", 1, 0, 1, "x"},
        ReadCase{"mode_other_than_minus_one_is_kept", "Mail\tf\t1\ts\t1\to\tt\tfr\tx\t0", 0, "Mail", "f", "s", 1, 0, 0, "x"},
        ReadCase{"caller_mode_stored_over_line", "Speak\tf\t0\t\t0\t\t\t\t\t0", 1, "Speak", "f", "", 0, 1, 0, ""},
        ReadCase{"numbers_are_leading_digits", "Mail\tf\t 12ab\ts\t-1\to\tt\tfr\tx\tyes", -1, "Mail", "f", "s", 12, -1, 0, "x"},
        ReadCase{"missing_fields_read_empty_and_zero", "Mail", -1, "Mail", "", "", 0, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompanionRecordTest, EmptySenderTravelsAsTwoTabsAndReadsBack) {
    CompanionRecord r = sample();
    r.SenderAddress.clear();
    const QString line = QOR_Module::CompanionRecordMake(ChannelWord::Send, r);
    // The empty sender keeps its place between box 2 and mode 1. If it were left out, the mode
    // would be read as the sender and every later field would move up by one.
    EXPECT_TRUE(line.contains(QStringLiteral("\t2\t\t1\t")));
    CompanionRecord back;
    QOR_Module::CompanionRecordRead(line, back, -1);
    EXPECT_EQ(back.SenderAddress, QString());
    EXPECT_EQ(back.FilePath, r.FilePath);
    EXPECT_EQ(back.OptionText, r.OptionText);
}

// Texts decoded from mail may hold TAB, CR, LF or NUL; on the line each
// becomes a blank, so the record keeps its ten fields and stays one line.
TEST(CompanionRecordTest, FieldBreaksFromMailNeverAddFieldsOrLines) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop set and read back a different field in each row.
        QString CompanionRecord::*field;
        QString value;
        QString expected;
    };
    // Characters are replaced one for one, so CR LF becomes two blanks and not one.
    const Case cases[] = {
        {"tab_in_title", &CompanionRecord::FilePath, QStringLiteral("件名\tです"), QStringLiteral("件名 です")},
        {"crlf_in_sender", &CompanionRecord::SenderAddress, QStringLiteral("a@x.jp\r\nMail"), QStringLiteral("a@x.jp  Mail")},
        {"nul_in_option", &CompanionRecord::OptionText, QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("a b")},
        {"lf_in_mailto", &CompanionRecord::ToText, QStringLiteral("b@x.jp\n"), QStringLiteral("b@x.jp ")},
    };
    for (const Case& c : cases) {
        CompanionRecord r = sample();
        r.*c.field = c.value;
        const QString line = QOR_Module::CompanionRecordMake(ChannelWord::Send, r);
        // Nine tabs separate ten fields.
        EXPECT_EQ(line.count(QLatin1Char('\t')), 9) << c.name;
        EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r'))) << c.name;
        CompanionRecord back;
        QOR_Module::CompanionRecordRead(line, back, -1);
        EXPECT_EQ(back.*c.field, c.expected) << c.name;
        // The sent flag is the last field, so finding its 1 again shows that nothing before it has
        // shifted.
        EXPECT_EQ(back.SentFlag, 1) << c.name;
    }
}

struct RouteCase {
    const char* name;
    QString line;
    int sender;
    QOR_Module::MainLineRoute route;
};

class MainLineRouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(MainLineRouteTest, RoutesByFirstTwoLettersThenBySender) {
    EXPECT_EQ(QOR_Module::MainLineRouteOf(GetParam().line, GetParam().sender), GetParam().route);
}

using R = QOR_Module::MainLineRoute;
// A known word decides before the sender does: "Active" from slot 3 goes to Active, not Engine.
// For an unknown word the sender counts, so the same UidlChk line is queued from slot 3 and
// dropped from slot 4. Blanks around the first field do not matter, but letter case does: "ack" is
// unknown and goes to Engine only because slot 3 sent it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainLineRouteTest,
    ::testing::Values(
        RouteCase{"active_of_companion", "Active\t0002", 2, R::Active},
        RouteCase{"active_of_engine", "Active\t3", 3, R::Active},
        RouteCase{"ack", "Ack", 5, R::Active},
        RouteCase{"quit_of_popup", "Quit\t0005", 5, R::Quit},
        RouteCase{"tran", "Tran\tMail\tf", 1, R::Tran},
        RouteCase{"postpet_edit", "PostPetEdit", 7, R::PostPet},
        RouteCase{"wandrel", "Wandrel\tSET\t1", 8, R::Wandrel},
        RouteCase{"sendmail", "SendMail\t1\tpath", 2, R::Internal},
        RouteCase{"command", "Command\tX", 4, R::Internal},
        RouteCase{"in_and_fl", "Fl", 4, R::Internal},
        RouteCase{"trimmed_first_field", "  Ack  \tx", 2, R::Active},
        RouteCase{"unknown_word_from_engine_queued", "UidlChk\t0\t0001\t3", 3, R::Engine},
        RouteCase{"engine_session_report", "CPOP3\tSingleEnd\t0\t0001\t4096", 3, R::Engine},
        RouteCase{"unknown_word_from_speech_dropped", "UidlChk\t0\t0001\t3", 4, R::Dropped},
        RouteCase{"letter_case_counts", "ack", 3, R::Engine}),
    [](const auto& info) { return std::string(info.param.name); });

// A quit frees the slot, while a dropped line leaves the state as it was. An engine line makes a
// slot active even from SlotStateNone, with no Active line needed first.
TEST(MainLineRouteTest, SlotStateFollowsTheRoute) {
    EXPECT_EQ(QOR_Module::SlotStateAfter(R::Quit, SlotStateActive), SlotStateNone);
    EXPECT_EQ(QOR_Module::SlotStateAfter(R::Active, SlotStateWait), SlotStateActive);
    EXPECT_EQ(QOR_Module::SlotStateAfter(R::Engine, SlotStateNone), SlotStateActive);
    EXPECT_EQ(QOR_Module::SlotStateAfter(R::Dropped, SlotStateWait), SlotStateWait);
}

TEST(ChannelTextTest, TextTravelsAsShiftJisAndComesBackAsText) {
    kivotest::TempProgramFolder folder;
    KivoMapWindow window;
    ASSERT_TRUE(QOR_Module::ChannelCreate());
    ASSERT_TRUE(QOR_Module::ChannelUseSet(SlotPopUp, &window));
    QString got;
    QString raw;
    int from = -1;
    QObject::connect(&window, &KivoMapWindow::keyDown, [&](int keyCode) {
        // The first message is read with 1 as the last argument, which decodes it, and the next
        // with 0, which does not. The handler tells them apart by whether got is filled, so the
        // two sends below must keep their order.
        if (got.isEmpty()) got = QOR_Module::ChannelDataGet(keyCode, from, 1);
        else raw = QOR_Module::ChannelDataGet(keyCode, from, 0);
    });
    // An empty text is refused at the sender, so nothing reaches the handler and got stays empty
    // for the real first message.
    EXPECT_FALSE(QOR_Module::ChannelDataSet(SlotMain, QString(), SlotPopUp));
    // The last two characters are ones on which Shift_JIS tables differ, so the round trip also
    // shows that encoding and decoding agree on a table.
    const QString text = QStringLiteral("PopUp\t受信.ini\t～①");
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, text, SlotPopUp));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("受"), SlotPopUp));
    // Waiting for raw is enough, since it can only be filled after got.
    ASSERT_TRUE(EventWait::until([&] { return !raw.isEmpty(); }, 10000));
    EXPECT_EQ(got, text);
    EXPECT_EQ(from, int(SlotMain));
    // The one character sent is the two bytes 8E F3 in Shift_JIS, and Latin-1 turns each byte into
    // a character of its own.
    EXPECT_EQ(raw, QString::fromLatin1("\x8e\xf3")) << "undecoded bytes, one character each";
    EXPECT_TRUE(QOR_Module::ChannelClose(SlotPopUp));
    // The slot has already been given up, so closing it again reports false.
    EXPECT_FALSE(QOR_Module::ChannelClose(SlotPopUp));
}

}  // namespace

// The pieces a long text goes into the text view in: whole lines where a line
// end comes soon, cut inside a line far longer than a piece, a CR LF and a
// surrogate pair never parted, and together exactly the text.
#include "viewer/window/text_view_slices.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

namespace {

QList<qsizetype> pieceEnds(const QString& text, qsizetype size) {
    QList<qsizetype> ends;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype to = TextViewSlices::End(text, from, size);
        if (to <= from || to > text.size()) {
            ADD_FAILURE() << "a piece from " << from << " ends at " << to;
            break;
        }
        ends << to;
        from = to;
    }
    return ends;
}

TEST(TextViewSlices, EndAtALineEndThatComesSoonElseAtThePieceSize) {
    const QString face = QStringLiteral("\U0001F600");  // two UTF-16 units
    struct Case {
        const char* name;
        QString text;
        qsizetype size;
        QList<qsizetype> ends;
    };
    const Case cases[] = {
        {"shorter_than_a_piece", QStringLiteral("abc"), 8, {3}},
        {"lines_up_to_the_line_end_after_the_size", QStringLiteral("aaaa\nbbbb\ncccc\ndddd\neeee\n"), 6, {10, 20, 25}},
        {"crlf_at_the_size_stays_whole", QStringLiteral("aaaaaaa\r\nbbbbbbb\r\nc"), 8, {9, 18, 19}},
        {"one_long_line_cut_at_the_size", QString(40, u'x'), 8, {8, 16, 24, 40}},
        {"line_end_far_after_the_size_not_waited_for", QString(20, u'x') + QStringLiteral("\nyyy"), 8, {8, 21, 24}},
        {"surrogate_pair_at_the_size_goes_to_the_next_piece", QStringLiteral("abcdefg") + face.repeated(10), 8, {7, 15, 27}},
        {"piece_of_one_pair_keeps_it_whole", face.repeated(3), 1, {2, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pieceEnds(c.text, c.size), c.ends);
    }
}

}  // namespace

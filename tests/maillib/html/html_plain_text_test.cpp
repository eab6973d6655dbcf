// An HTML page as the text a reader sees: a word marked up in the middle
// stays one word, references become their characters, scripts and style
// sheets are no text, and what only looks like markup is kept.
#include "maillib/html/html_plain_text.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlPlainText, LeavesTheTextAReaderSees) {
    struct Case {
        const char* page;
        const char* text;
    };
    const Case cases[] = {
        {"<p>駅で<b>会い</b>ましょう</p>", "\r\n駅で会いましょう\r\n"},
        {"<div class=\"a>b\" title='x>y'>駅</div>", "\r\n駅\r\n"},
        {"行1<br>行2<BR/>行3", "行1\r\n行2\r\n行3"},
        {"&amp;&lt;&gt;&quot;&nbsp;&#39;&#x99C5;&#39365;", "&<>\" '駅駅"},
        {"&unknown; &amp &#xZZ; & x", "&unknown; &amp &#xZZ; & x"},
        {"&#x1F600;", "?"},
        {"<head><title>題</title><style>p{color:red}</style></head><script>var s='<p>';</script>本文",
         "本文"},
        {"<!-- 駅で会い -->本文<!-- 閉じない", "本文"},
        // A hidden element that never closes hides nothing after it.
        {"<script src=x.js>本文", "本文"},
        {"<style/>本文", "本文"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<p>閉じない <b", "\r\n閉じない "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp932::decode(HtmlPlainText::Of(Cp932::encode(QString::fromUtf8(c.page)))), QString::fromUtf8(c.text))
            << c.page;
}

}  // namespace

// The line a window puts before the text of a page the watch stopped names
// the bound the page passed, as the watch measured it: processor time, or
// the program's memory with its bound; never the other.
#include "maillib/mime/page_stopped.h"

#include <gtest/gtest.h>

namespace {

using MailEasyOutModule::PageCost;
using MailEasyOutModule::PageStoppedNote;

TEST(PageStopped, TheNoteNamesTheBoundThePagePassed) {
    struct Case {
        const char* name;
        PageCost cost;
        qint64 mostBytes;
        QString named;
        QString notNamed;
    };
    const Case cases[] = {
        {"processor time", PageCost::Processor, qint64(900) << 20, QStringLiteral("処理時間"),
         QStringLiteral("メモリー")},
        {"memory", PageCost::Memory, qint64(900) << 20, QStringLiteral("メモリーを使いすぎるため（900 MB 超）"),
         QStringLiteral("処理時間")},
        {"memory, another bound", PageCost::Memory, qint64(600) << 20, QStringLiteral("（600 MB 超）"),
         QStringLiteral("900")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString note = PageStoppedNote(c.cost, c.mostBytes);
        EXPECT_TRUE(note.contains(c.named)) << note.toStdString();
        EXPECT_FALSE(note.contains(c.notNamed)) << note.toStdString();
        // One line, before the mail's text.
        EXPECT_TRUE(note.endsWith(QStringLiteral("\r\n")));
        EXPECT_EQ(note.count(u'\n'), 1);
    }
}

}  // namespace

// Opening an attachment: the desktop's default program for its type first;
// without one, the program the user names, found on this machine, never a
// Windows name made up for it.
#include "maillib/mime/open_with.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

namespace {

using MailEasyOutModule::OpenWith;

// The desktop is tried in every case, and a named program counts only when it declines. No name
// ends the attempt quietly, while a name that isn't found here ends it with a notice.
TEST(OpenWith, TheDesktopsProgramFirstElseTheNamedProgramFoundHere) {
    // The full path is what the cases expect to be started, also when only the bare "cat" is named
    // and has to be looked up on the PATH.
    const QString cat = QStandardPaths::findExecutable(QStringLiteral("cat"));
    ASSERT_FALSE(cat.isEmpty());
    struct Case {
        const char* what;
        bool desktopOpens;
        QString named;
        bool opened;
        QString started;  // "" none
        bool told;
    };
    const Case cases[] = {
        {"the desktop's program", true, QString(), true, QString(), false},
        {"no program named", false, QString(), false, QString(), false},
        {"a program on the path", false, QStringLiteral("cat"), true, cat, false},
        {"a program by its path", false, cat, true, cat, false},
        {"a Windows name", false, QStringLiteral("notepad"), false, QString(), true},
        {"a missing path", false, QStringLiteral("/nowhere/editor"), false, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList asked;
        QString started;
        QStringList arguments;
        QString told;
        MailEasyOutModule::OpenWithCalls calls;
        // These calls only record what OpenWith asks for, so no program really runs. They write to
        // the locals above, which start empty for each case.
        calls.desktopOpen = [&](const QUrl& url) {
            asked << url.toString();
            return c.desktopOpens;
        };
        calls.askProgram = [&] { return c.named; };
        calls.start = [&](const QString& program, const QStringList& args) {
            started = program;
            arguments = args;
            return true;
        };
        calls.notice = [&](const QString& message) { told = message; };
        EXPECT_EQ(OpenWith(QStringLiteral("/st/WORK/m.parts/表.csv"), calls), c.opened);
        // Asked exactly once, with a file URL; a started program gets the same file as a plain
        // path.
        EXPECT_EQ(asked, QStringList{QStringLiteral("file:///st/WORK/m.parts/表.csv")});
        EXPECT_EQ(started, c.started);
        // Without a start the arguments stay empty, so they are compared only when a program is
        // expected.
        if (!c.started.isEmpty()) {
            EXPECT_EQ(arguments, QStringList{QStringLiteral("/st/WORK/m.parts/表.csv")});
        }
        EXPECT_EQ(!told.isEmpty(), c.told) << told.toStdString();
        EXPECT_FALSE(started.endsWith(QStringLiteral(".exe")));
    }
}

}  // namespace

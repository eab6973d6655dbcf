/*
 * Tries the desktop's default first, then a program the user names; an unset desktopOpen,
 * askProgram or start counts as a refusal.
 */
#include "maillib/mime/open_with.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace MailEasyOutModule {

bool OpenWith(const QString& path, const OpenWithCalls& calls) {
    if (calls.desktopOpen && calls.desktopOpen(QUrl::fromLocalFile(path))) return true;
    const QString named = calls.askProgram ? calls.askProgram().trimmed() : QString();
    if (named.isEmpty()) return false;
    const QFileInfo given(named);
    // A directory can be executable too, hence isFile; a bare name is searched for in PATH.
    const QString program = given.isAbsolute() ? (given.isExecutable() && given.isFile() ? named : QString())
                                               : QStandardPaths::findExecutable(named);
    if (program.isEmpty()) {
        if (calls.notice) calls.notice(kProgramMissingText + named);
        return false;
    }
    // The path is one list element, so spaces in it need no quoting.
    return calls.start && calls.start(program, {path});
}

}  // namespace MailEasyOutModule

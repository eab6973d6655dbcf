// Opening a file (an attachment) with a program: the desktop's default for
// its type, else a program the user names, started directly (never through
// a shell) when it is there.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace MailEasyOutModule {

// Told when the named program is not found.
inline const QString kProgramMissingText = QStringLiteral("指定されたアプリケーションが見つかりません: ");

struct OpenWithCalls {
    // The desktop's default program for the file's type; false when none opened it.
    std::function<bool(const QUrl& url)> desktopOpen;
    // The program the user names; "" when the question was cancelled.
    std::function<QString()> askProgram;
    std::function<bool(const QString& program, const QStringList& arguments)> start;
    std::function<void(const QString& message)> notice;
};

// True when the file was handed to a program.
bool OpenWith(const QString& path, const OpenWithCalls& calls);

}  // namespace MailEasyOutModule

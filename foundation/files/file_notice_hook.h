// File helpers that must tell the user something (a folder move onto a folder
// that is already there) reach the message box through this hook, so that the
// windowless file layer does not depend on windows. Programs with windows
// install the message-box notice at start (MsgOutModule::InstallFileNotices);
// until one is installed the refusal is only the false result.
#pragma once

#include <QByteArrayView>
#include <QString>

using FileNoticeShower = void (*)(const QString& text);

void InstallFileNoticeShower(FileNoticeShower shower);
// Shows text through the installed shower; nothing when none is installed.
void ShowFileNotice(const QString& text);

// A file the station could not write (a table save on a full disk or in a
// folder it may not write): told without waiting for an answer. Programs
// with windows install their teller at start (MsgOutModule::InstallFileNotices);
// the text always goes to the warning log as well. From a worker thread the
// teller runs later on the window thread, which owns the boxes.
void InstallFileFailureTeller(FileNoticeShower teller);
void TellFileFailure(const QString& text);
// Where a program logs file failures besides the warning log (the main
// program's log window); none by default.
void InstallFileFailureLogger(FileNoticeShower logger);
// A failure its caller tells in words of its own (a dialog's message): only
// logged.
void LogFileFailure(const QString& text);

// A file the station could not save (a table, the face file, a settings
// file, the receive's index): text, with its cause, is told once through
// TellFileFailure, and again only after the file was saved since; a failure
// not told again goes to the warning log only.
void TellSaveFailure(const QString& path, const QString& text);
// The file was saved: its next failure is told again.
void SaveSucceeded(const QString& path);
// The outcome of a save of path, error its errno (0: saved): a failure is
// told as above, message and path with the cause after them. True when saved.
bool TellSaveOutcome(const QString& path, const QString& message, int error);
// Writes bytes as the whole new content of path (AtomicFile::write) and
// tells the outcome as TellSaveOutcome does. True when written.
bool WriteFileTold(const QString& path, QByteArrayView bytes, const QString& message);

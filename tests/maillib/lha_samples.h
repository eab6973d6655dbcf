// Contents for the archive tests: mail-like text of a given size, bytes that
// do not pack, and a runner for the outside archivers.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace lhasample {

// Mail-like text (headers, Japanese and English lines, a base64 block) of
// exactly size bytes; seed varies the wording.
QByteArray mailText(qsizetype size, quint32 seed = 1);

// Random bytes: they do not pack.
QByteArray noise(qsizetype size, quint32 seed = 7);

// Whether the program is on the PATH. Peers are called by their own program
// names ("lhasa", "jlha"), never by the "lha" alternative, which points at
// either of them depending on the order they were installed in.
bool installed(const QString& program);

// Runs program in folder; its standard output, or nullopt when it cannot be
// found, cannot run or fails.
std::optional<QByteArray> run(const QString& program, const QStringList& args, const QString& folder);

// The bytes of the file at a raw (not necessarily UTF-8) path; empty when missing.
QByteArray readRaw(const QByteArray& path);

// A test case name made of a label: every character but letters and digits
// becomes "_".
std::string caseName(const char* label);

// The names in a folder (hidden ones too), sorted, as the raw bytes on disk.
QList<QByteArray> namesIn(const QString& folder);

}  // namespace lhasample

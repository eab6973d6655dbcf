// Outside programs the tests compare with (python3, nkf, pdftotext, lhasa):
// a test skips only when the program is not installed; one that is installed
// and cannot start, ends with an error or hangs fails the test.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace kivotest {

// Where the program is: Debian's own in /usr/bin first, where
// scripts/install-deps.sh puts the tools and Python's packages the tests use
// (a version manager's shim earlier on the PATH can take many seconds to
// start on a busy machine, and its Python lacks those packages), else the
// first on the PATH; empty when it is not installed.
QString ToolPath(const QString& program);

// Whether the program is installed.
bool ToolInstalled(const QString& program);

// Runs the program with `input` on its standard input and gives its standard
// output. When it is missing, cannot start, ends with an error or outlasts
// timeoutMs, nullopt comes back and the calling test fails with the reason and
// the program's error output; with `failure` given the reason goes there
// instead and the test is left alone.
std::optional<QByteArray> RunTool(const QString& program, const QStringList& args, const QByteArray& input = {},
                                  QString* failure = nullptr, int timeoutMs = 60000);

}  // namespace kivotest

// Skips the calling test (or its SetUp) when the outside program is missing.
#define KIVO_SKIP_WITHOUT_TOOL(program)                          \
    if (!::kivotest::ToolInstalled(QStringLiteral(program)))   \
    GTEST_SKIP() << program << " is not installed (scripts/install-deps.sh installs it)"

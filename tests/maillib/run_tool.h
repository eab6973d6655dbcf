// Runs an outside program (python3, nkf) with bytes on its input.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Its output; nullopt when it is missing, cannot run, fails or hangs.
std::optional<QByteArray> runTool(const QString& program, const QStringList& args, const QByteArray& input);

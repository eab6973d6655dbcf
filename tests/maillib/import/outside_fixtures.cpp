/*
 * Runs a Python script that writes the fixture files into a temporary folder, and keeps the parsed
 * manifest of what they hold. Folder(), Failure() and Manifest() all read one static object, so
 * the first call to one of them runs the script and later calls reuse the result. The folder lives
 * as long as that object, which is until the program ends.
 */
#include "tests/maillib/import/outside_fixtures.h"

#include "tests/support/outside_tool.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTemporaryDir>

namespace outsidefixtures {

namespace {

struct Made {
    QTemporaryDir dir;
    QJsonObject manifest;
    bool ok = false;
    QString failure;

    Made() {
        const QString script = QStringLiteral(KIVO_SOURCE_DIR "/tests/maillib/import/fixtures/make_outside_files.py");
        // Returns with failure still empty, so a missing python3 can be told from a missing or
        // empty manifest.
        if (!kivotest::ToolInstalled(QStringLiteral("python3"))) return;
        if (!kivotest::RunTool(QStringLiteral("python3"), {script, dir.path()}, {}, &failure)) return;
        QFile file(dir.filePath(QStringLiteral("manifest.json")));
        if (!file.open(QIODevice::ReadOnly)) {
            failure = QStringLiteral("no manifest.json");
            return;
        }
        manifest = QJsonDocument::fromJson(file.readAll()).object();
        ok = !manifest.isEmpty();
        if (!ok) failure = QStringLiteral("an empty manifest.json");
    }
};

Made& made() {
    static Made m;
    return m;
}

}  // namespace

QString Folder() { return made().ok ? made().dir.path() + u'/' : QString(); }

QString Failure() { return made().failure; }

QJsonObject Manifest() { return made().manifest; }

QByteArray Base64(const QJsonValue& value) { return QByteArray::fromBase64(value.toString().toLatin1()); }

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace outsidefixtures

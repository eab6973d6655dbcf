// A program folder of the test's own: a temporary folder that ProgramFolder()
// returns while the fixture lives.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kivotest {

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    // The folder, ending in "/".
    QString path() const;
    // path() + relative.
    QString file(const QString& relative) const;
    // Writes bytes to a file under the folder, creating sub-folders.
    void put(const QString& relative, const QByteArray& bytes) const;
    // Reads a file under the folder (empty when missing).
    QByteArray get(const QString& relative) const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

}  // namespace kivotest

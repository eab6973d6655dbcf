// Data folders of the test's own. TempProgramFolder: a temporary folder that
// ProgramFolder() returns (through KIVO_PROGRAM_FOLDER) while the fixture
// lives. TempDataHome: no override and a temporary XDG_DATA_HOME, so the
// station's default data folder lies in it. Programs a test starts inherit
// either.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kivotest {

// Sets or unsets one environment variable and puts it back as it was.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const char* name);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const QString& value) const;
    void unset() const;

private:
    const char* name_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

class TempProgramFolder {
public:
    TempProgramFolder();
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
    ScopedEnvironment override_{"KIVO_PROGRAM_FOLDER"};
};

class TempDataHome {
public:
    TempDataHome();
    TempDataHome(const TempDataHome&) = delete;
    TempDataHome& operator=(const TempDataHome&) = delete;

    // The data home, ending in "/".
    QString path() const;
    // The station's data folder in it: path() + "kivomail/".
    QString dataFolder() const;

private:
    QTemporaryDir dir_;
    ScopedEnvironment override_{"KIVO_PROGRAM_FOLDER"};
    ScopedEnvironment dataHome_{"XDG_DATA_HOME"};
};

}  // namespace kivotest

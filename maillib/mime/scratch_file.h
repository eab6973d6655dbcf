// A display file, a scratch file of the work folder: written straight, not
// through a temporary file, since a lost one is only parsed again. It is
// opened once, at its first write, and the text parts of a mail follow one
// another into it; the work folder is made when it is missing. Plain system
// calls: a mail of a few lines costs little more than its files.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <utility>

namespace MailEasyOutModule {

class ScratchFile {
public:
    // cancelled is asked between the pieces of a long write: true stops it
    // (the write fails, with no error).
    explicit ScratchFile(const QString& path, std::function<bool()> cancelled = {})
        : path_(path), cancelled_(std::move(cancelled)) {}
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Appends the bytes; with replace, they become the whole content, and
    // with keepOld an existing file is appended to at the first write. False,
    // error naming the file and the cause, when a write fails.
    bool write(QByteArrayView bytes, bool replace, bool keepOld, QString& error);

    // Makes the file, empty, when there is none; false (errno EEXIST) when
    // there is one. A file made so and never written is taken away again by
    // dropUnwritten.
    bool create();
    void dropUnwritten();

private:
    bool open(bool append);
    bool openWith(int flags);

    QString path_;
    std::function<bool()> cancelled_;
    int fd_ = -1;
    bool written_ = false;  // by this parse: a replace has to cut it
    bool made_ = false;     // by create()
};

}  // namespace MailEasyOutModule

#include "viewer/window/mail_file_check.h"

#include "platform/native_path.h"
#include "platform/unique_fd.h"
#include "viewer/window/mail_form_texts.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace MailFileCheck {

namespace {

// A path that names nothing, against one the program may not look at.
bool nothingThere(int error) { return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP; }

}  // namespace

Kind Of(const QString& path) {
    const QByteArray native = NativePath(path);
    if (native.isEmpty()) return Kind::Missing;
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return nothingThere(errno) ? Kind::Missing : Kind::Unreadable;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return Kind::Device;
    if (S_ISFIFO(st.st_mode)) return Kind::Pipe;
    if (!S_ISREG(st.st_mode)) return Kind::NotAFile;
    // Whether it may be read is the open's to say: the mode bits alone do not
    // tell (access lists, a program with more rights).
    const UniqueFd fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return nothingThere(errno) ? Kind::Missing : Kind::Unreadable;
    return st.st_size == 0 ? Kind::Empty : Kind::Mail;
}

QString Notice(Kind kind, const QString& path) {
    using namespace MailFormTexts;
    switch (kind) {
    case Kind::Mail: return {};
    case Kind::Missing: return kMailMissing.arg(path);
    case Kind::Empty: return kMailEmpty.arg(path);
    case Kind::Unreadable: return kMailUnreadable.arg(path);
    case Kind::Folder: return kMailIsFolder.arg(path);
    case Kind::Device: return kMailIsDevice.arg(path);
    case Kind::Pipe: return kMailIsPipe.arg(path);
    case Kind::NotAFile: return kMailNotAFile.arg(path);
    }
    return {};
}

}  // namespace MailFileCheck

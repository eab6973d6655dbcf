/*
 * Changes a set of files in steps that can be taken back together. After begin(), a step goes
 * through record(), which writes its line to the journal file and keeps it in steps_, and only
 * then touches the files. The 'F' line that commit() writes decides the outcome: with it the aside
 * files are deleted, without it the steps are undone from the last to the first. rollback() works
 * from steps_ in memory, Recover() from the lines read back after a kill. An open fd_ marks a swap
 * under way.
 */
#include "petswitch/swap_journal.h"

#include "foundation/files/write_cause.h"
#include "petswitch/pet_fs.h"
#include "platform/native_path.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A step's line: its letter and its two paths, percent-encoded, TAB apart.
QByteArray lineOf(char op, const QString& a, const QString& b) {
    // Encoding turns a TAB or line break inside a path into %09 or %0A, so read() can split on
    // both. The 'F' line has two empty paths and still splits into three fields.
    return QByteArray(1, op) + '\t' + a.toUtf8().toPercentEncoding() + '\t' + b.toUtf8().toPercentEncoding() + '\n';
}

// The aside name stays in the item's own folder: a bare path "/pets/Momo" with number 1 gives
// "/pets/.mopsel-old-1-Momo". Without a slash lastIndexOf gives -1, so the whole path counts as
// the name.
QString asideName(const QString& path, int number) {
    const QString bare = PetFs::Bare(path);
    const qsizetype at = bare.lastIndexOf(QLatin1Char('/'));
    return bare.left(at + 1) + QStringLiteral(".mopsel-old-%1-").arg(number) + bare.mid(at + 1);
}

std::function<bool(int)>& stepCheck() {
    static std::function<bool(int)> check;
    return check;
}

// write() may take fewer bytes than asked, hence the loop. An interrupted call is repeated; 0
// bytes written counts as a failure, so the loop cannot spin.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

}  // namespace

SwapJournal::SwapJournal(const QString& journalPath) : path_(journalPath) {}

SwapJournal::~SwapJournal() {
    if (fd_ >= 0) rollback();
}

bool SwapJournal::begin() {
    Recover(path_);
    // O_EXCL refuses a journal that is still there, as when Recover() could not put a file back:
    // its lines are needed for the next try.
    fd_ = ::open(NativePath(path_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0) return fail(path_, errno);
    ::fsync(fd_);
    return true;
}

void SwapJournal::SetStepCheck(std::function<bool(int step)> check) { stepCheck() = std::move(check); }

bool SwapJournal::record(const Step& step) {
    if (fd_ < 0) return fail(path_, EBADF);
    ++taken_;
    if (stepCheck() && !stepCheck()(taken_)) return fail(step.a, ENOSPC);
    if (!writeAll(fd_, lineOf(step.op, step.a, step.b))) return fail(path_, errno ? errno : EIO);
    steps_.push_back(step);
    return true;
}

bool SwapJournal::fail(const QString& what, int error) {
    if (failure_.isEmpty()) failure_ = WriteCause::Told(what, error);
    return false;
}

bool SwapJournal::move(const QString& from, const QString& to) {
    if (PetFs::Exists(to)) return fail(to, EEXIST);
    if (!record({'M', from, to})) return false;
    const int error = PetFs::MoveNew(from, to);
    if (error) {
        // The step did not happen, so rollback() must not undo it. Its line stays in the journal
        // file, where undo() moves nothing as long as the old path still exists.
        steps_.pop_back();
        return fail(from, error);
    }
    return true;
}

bool SwapJournal::copy(const QString& from, const QString& to) {
    if (PetFs::Exists(to)) return fail(to, EEXIST);
    if (!record({'C', from, to})) return false;
    const int error = PetFs::CopyNew(from, to);
    if (error) {
        steps_.pop_back();
        return fail(from, error);
    }
    return true;
}

bool SwapJournal::remove(const QString& path) {
    if (!PetFs::Exists(path)) return true;
    // count_ gives each removal its own number, so one path can be removed twice in a swap without
    // the aside names clashing.
    const QString aside = asideName(path, ++count_);
    if (!record({'R', path, aside})) return false;
    const int error = PetFs::MoveNew(path, aside);
    if (error) {
        steps_.pop_back();
        return fail(path, error);
    }
    return true;
}

bool SwapJournal::write(const QString& path, const QByteArray& bytes) {
    if (PetFs::Exists(path)) return fail(path, EEXIST);
    if (!record({'W', path, QString()})) return false;
    QFile file(path);
    // A short write or a failed flush counts as failure, so bytes left in QFile's buffer do not
    // pass as written.
    const bool ok = file.open(QIODevice::NewOnly) && file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!ok) {
        PetFs::RemoveAll(path);
        steps_.pop_back();
        return fail(path, EIO);
    }
    return true;
}

// When the move fails after the removal, the old item stays aside until rollback() brings it back.
bool SwapJournal::moveOver(const QString& from, const QString& to) { return remove(to) && move(from, to); }

bool SwapJournal::copyOver(const QString& from, const QString& to) { return remove(to) && copy(from, to); }

bool SwapJournal::commit() {
    if (fd_ < 0) return false;
    // The 'F' line is synced before finish() deletes the aside files, for after that the old items
    // cannot be put back.
    if (!writeAll(fd_, lineOf('F', QString(), QString())) || ::fsync(fd_) != 0) {
        fail(path_, errno ? errno : EIO);
        rollback();
        return false;
    }
    ::close(fd_);
    fd_ = -1;
    finish(steps_);
    steps_.clear();
    ::unlink(NativePath(path_).constData());
    return true;
}

void SwapJournal::rollback() {
    bool undone = true;
    // Backwards, because moveOver() records 'R' and then 'M': the moved item must leave the path
    // before the old one can return to it. undo() stands left of && so that one failure does not
    // keep the other steps from being undone.
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) undone = undo(*it) && undone;
    steps_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // A file that could not go back keeps the journal: the next start tries
    // again rather than leave it under its aside name.
    if (undone) ::unlink(NativePath(path_).constData());
}

bool SwapJournal::undo(const Step& step) {
    switch (step.op) {
    case 'M':
    case 'R':
        // Back where it was, unless the step never happened.
        if (!PetFs::Exists(step.a) && PetFs::Exists(step.b)) return PetFs::MoveNew(step.b, step.a) == 0;
        break;
    case 'C':
        // A copy was made only where nothing was: take it away, and what
        // was left of its building.
        PetFs::RemoveAll(PetFs::BuildingName(step.b));
        PetFs::RemoveAll(step.b);
        break;
    case 'W':
        PetFs::RemoveAll(step.a);
        break;
    default:
        break;
    }
    return true;
}

void SwapJournal::finish(const std::vector<Step>& steps) {
    for (const Step& step : steps)
        if (step.op == 'R') PetFs::RemoveAll(step.b);
}

std::vector<SwapJournal::Step> SwapJournal::read(const QString& journalPath, bool& committed) {
    committed = false;
    std::vector<Step> steps;
    QFile file(journalPath);
    if (!file.open(QIODevice::ReadOnly)) return steps;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // A last line cut short by the kill is no step: it was never taken.
        if (fields.size() != 3 || fields[0].size() != 1) continue;
        const char op = fields[0][0];
        if (op == 'F') {
            committed = true;
            continue;
        }
        steps.push_back({op, QString::fromUtf8(QByteArray::fromPercentEncoding(fields[1])),
                         QString::fromUtf8(QByteArray::fromPercentEncoding(fields[2]))});
    }
    return steps;
}

bool SwapJournal::Recover(const QString& journalPath) {
    if (!PetFs::Exists(journalPath)) return false;
    bool committed = false;
    const std::vector<Step> steps = read(journalPath, committed);
    if (committed) {
        finish(steps);
    } else {
        bool undone = true;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) undone = undo(*it) && undone;
        if (!undone) return true;
    }
    ::unlink(NativePath(journalPath).constData());
    return true;
}

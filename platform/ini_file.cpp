#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "platform/file_state.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace IniFile {
namespace {

struct Line {
    enum Kind { Section, Entry, Other } kind = Other;
    QString name;   // section or key name
    QString value;  // unescaped value of an entry
    QString raw;    // a line we do not understand, kept as it was
};

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value is written as it stands, unless it holds a line break, starts with
// a double quote or has blanks at either end: then it goes in double quotes,
// with "\\", "\r" and "\n" inside. Paths with backslashes thus read as they
// stand in the file.
QString escapeValue(const QString& value) {
    const bool plain = !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')) &&
                       !value.startsWith(QLatin1Char('"')) && value == value.trimmed();
    if (plain) return value;
    QString out = QStringLiteral("\"");
    for (QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// Blanks around a value and its double quotes go: a value written by hand as
// `key = "a b" ` reads as a b.
QString unescapeValue(QStringView text) {
    text = text.trimmed();
    if (text.size() < 2 || !text.startsWith(QLatin1Char('"')) || !text.endsWith(QLatin1Char('"')))
        return text.toString();
    text = text.mid(1, text.size() - 2);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar n = text[i + 1];
            if (n == QLatin1Char('\\') || n == QLatin1Char('n') || n == QLatin1Char('r')) {
                out += n == QLatin1Char('n') ? QChar(u'\n') : n == QLatin1Char('r') ? QChar(u'\r') : n;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The parsed form of each file read, kept while the file's state stands: a
// read costs one stat() instead of reading and parsing the file again.
struct Parsed {
    FileState state;
    QList<Line> lines;
};
QMutex parsedMutex;
QHash<QString, Parsed>& parsedFiles() {
    static QHash<QString, Parsed> files;
    return files;
}

QList<Line> parseText(const QString& text);

QList<Line> parse(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        const QMutexLocker locker(&parsedMutex);
        parsedFiles().remove(path);
        return {};
    }
    {
        const QMutexLocker locker(&parsedMutex);
        const auto kept = parsedFiles().constFind(path);
        if (kept != parsedFiles().cend() && kept->state == FileState(st)) return kept->lines;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The state of the bytes read, taken before reading: a change while
    // they are read shows at the next look.
    if (::fstat(file.handle(), &st) != 0) return parseText(QString::fromUtf8(file.readAll()));
    const FileState state(st);
    QList<Line> lines = parseText(QString::fromUtf8(file.readAll()));
    const QMutexLocker locker(&parsedMutex);
    if (state.settled()) parsedFiles().insert(path, Parsed{state, lines});
    else parsedFiles().remove(path);
    return lines;
}

QList<Line> parseText(const QString& text) {
    QList<Line> lines;
    const QStringList rawLines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        QString raw = rawLines[i];
        if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
        if (i == rawLines.size() - 1 && raw.isEmpty()) break;  // after the last line end
        Line line;
        line.raw = raw;
        const QString trimmed = raw.trimmed();
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            line.kind = Line::Section;
            line.name = trimmed.mid(1, trimmed.size() - 2).trimmed();
        } else if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            line.kind = Line::Entry;
            line.name = raw.left(eq).trimmed();
            line.value = unescapeValue(QStringView(raw).mid(eq + 1));
        }
        lines.append(line);
    }
    return lines;
}

bool hasLineBreak(const QString& name) {
    return name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r'));
}

bool sectionNameOk(const QString& section) {
    const QString s = section.trimmed();
    return !s.isEmpty() && s == section && !hasLineBreak(s) && !s.contains(QLatin1Char(']'));
}

bool keyNameOk(const QString& key) {
    const QString k = key.trimmed();
    return !k.isEmpty() && k == key && !hasLineBreak(k) && !k.contains(QLatin1Char('=')) &&
           !k.startsWith(QLatin1Char('[')) && !k.startsWith(QLatin1Char(';'));
}

QByteArray serialise(const QList<Line>& lines) {
    QString text;
    for (const Line& line : lines) {
        switch (line.kind) {
        case Line::Section: text += QLatin1Char('[') + line.name + QLatin1Char(']'); break;
        case Line::Entry:
            // A hand-made entry whose name we would not write ("[k" or a blank
            // name) goes back as it was: rebuilt, "[k=v]" would read as a
            // section and "=v" as no entry. Such keys are never written to.
            if (keyNameOk(line.name))
                text += line.name + QLatin1Char('=') + escapeValue(line.value);
            else
                text += line.raw;
            break;
        case Line::Other: text += line.raw; break;
        }
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

// Index of the section line, or -1.
qsizetype findSection(const QList<Line>& lines, const QString& section) {
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Line::Section && sameName(lines[i].name, section)) return i;
    return -1;
}

// One past the last line of the section that starts at index start.
qsizetype sectionEnd(const QList<Line>& lines, qsizetype start) {
    qsizetype i = start + 1;
    while (i < lines.size() && lines[i].kind != Line::Section) ++i;
    return i;
}

qsizetype findKey(const QList<Line>& lines, qsizetype sectionAt, const QString& key) {
    const qsizetype end = sectionEnd(lines, sectionAt);
    for (qsizetype i = sectionAt + 1; i < end; ++i)
        if (lines[i].kind == Line::Entry && sameName(lines[i].name, key)) return i;
    return -1;
}

// Holds an exclusive lock on the file's folder while a read-modify-write runs,
// so that two programs writing different keys of one file both keep theirs.
class FolderLock {
public:
    explicit FolderLock(const QString& path) {
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        fd_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) error_ = errno;
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }
    // Why the folder could not be opened.
    int error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

// Runs change over the parsed file under the lock and saves when it says so.
WriteResult modify(const QString& path, const std::function<void(QList<Line>&, bool&)>& change) {
    FolderLock lock(path);
    if (!lock.held()) return WriteResult::Failed(lock.error());
    QList<Line> lines = parse(path);
    bool changed = false;
    change(lines, changed);
    if (!changed) return WriteResult();
    return AtomicFile::write(path, serialise(lines));
}

qsizetype ensureSection(QList<Line>& lines, const QString& section, bool& changed) {
    qsizetype at = findSection(lines, section);
    if (at >= 0) return at;
    Line line;
    line.kind = Line::Section;
    line.name = section;
    lines.append(line);
    changed = true;
    return lines.size() - 1;
}

}  // namespace

std::optional<QString> read(const QString& path, const QString& section, const QString& key) {
    const QList<Line> lines = parse(path);
    const qsizetype at = findSection(lines, section.trimmed());
    if (at < 0) return std::nullopt;
    const qsizetype k = findKey(lines, at, key.trimmed());
    if (k < 0) return std::nullopt;
    return lines[k].value;
}

QStringList sections(const QString& path) {
    QStringList names;
    for (const Line& line : parse(path))
        if (line.kind == Line::Section) names.append(line.name);
    return names;
}

QStringList keys(const QString& path, const QString& section) {
    QStringList names;
    const QList<Line> lines = parse(path);
    const qsizetype at = findSection(lines, section.trimmed());
    if (at < 0) return names;
    const qsizetype end = sectionEnd(lines, at);
    for (qsizetype i = at + 1; i < end; ++i)
        if (lines[i].kind == Line::Entry) names.append(lines[i].name);
    return names;
}

WriteResult write(const QString& path, const QString& section, const QString& key, const QString& value) {
    if (!sectionNameOk(section) || !keyNameOk(key)) return WriteResult::Failed(EINVAL);
    return modify(path, [&](QList<Line>& lines, bool& changed) {
        const qsizetype at = ensureSection(lines, section, changed);
        const qsizetype k = findKey(lines, at, key);
        if (k >= 0) {
            if (lines[k].value == value) return;
            lines[k].value = value;
        } else {
            Line line;
            line.kind = Line::Entry;
            line.name = key;
            line.value = value;
            // After the section's last entry, before blank lines that end it.
            qsizetype insertAt = sectionEnd(lines, at);
            while (insertAt > at + 1 && lines[insertAt - 1].kind == Line::Other &&
                   lines[insertAt - 1].raw.trimmed().isEmpty())
                --insertAt;
            lines.insert(insertAt, line);
        }
        changed = true;
    });
}

WriteResult removeKey(const QString& path, const QString& section, const QString& key) {
    if (!QFileInfo::exists(path)) return WriteResult();
    return modify(path, [&](QList<Line>& lines, bool& changed) {
        const qsizetype at = findSection(lines, section.trimmed());
        if (at < 0) return;
        const qsizetype k = findKey(lines, at, key.trimmed());
        if (k < 0) return;
        lines.removeAt(k);
        changed = true;
    });
}

}  // namespace IniFile

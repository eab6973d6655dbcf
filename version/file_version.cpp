/*
 * Finds version stamps in raw bytes and turns them into short hexadecimal texts, for one file or a
 * whole folder. The folder listing hands each candidate name to the file reader, which maps the
 * file and passes its bytes to the stamp search. The search checks the text after each mark until
 * one proves well formed. No state is kept between calls, and files without a usable stamp drop
 * out of the listing.
 */
#include "version/file_version.h"

#include "version/version_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FileVersion {

namespace {

// The four numbers after a mark, up to the NUL that ends the stamp.
bool stampNumbers(QByteArrayView tail, std::uint16_t (&words)[4]) {
    const qsizetype end = tail.indexOf('\0');
    // Refuses a missing NUL (-1) and an empty text (0). The longest plain form,
    // "65535.65535.65535.65535", has 23 characters, so 24 is enough and stray data is not split.
    if (end <= 0 || end > 24) return false;
    const QList<QByteArray> parts = tail.first(end).toByteArray().split('.');
    if (parts.size() != 4) return false;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint value = parts[i].toUInt(&ok, 10);
        // toUInt would accept a leading plus sign, so that is refused separately. A refusal here
        // may leave words partly filled; the caller must not use them then.
        if (!ok || value > 0xFFFF || parts[i].startsWith('+')) return false;
        words[i] = static_cast<std::uint16_t>(value);
    }
    return true;
}

QString hex(std::uint16_t word) { return QString::number(word, 16).toUpper(); }

}  // namespace

bool StampVersionGet(QString& version, QByteArrayView bytes) {
    const QByteArrayView mark(VersionTexts::kStampMark);
    // A mark without four valid numbers behind it does not end the search, which resumes one byte
    // further on.
    for (qsizetype at = bytes.indexOf(mark); at >= 0; at = bytes.indexOf(mark, at + 1)) {
        std::uint16_t words[4];
        if (!stampNumbers(bytes.sliced(at + mark.size()), words)) continue;
        // The two double words of a file version: major<<16|minor, build<<16|revision.
        const std::uint32_t most = (std::uint32_t{words[0]} << 16) | words[1];
        const std::uint32_t least = (std::uint32_t{words[2]} << 16) | words[3];
        version = hex(HiWord(most)) + QLatin1Char('.') + hex(LoWord(most)) + QLatin1Char('.') + hex(LoWord(least));
        return true;
    }
    return false;
}

bool FileVersionGet(QString& version, const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() <= 0) return false;
    // Programs are large: read through a mapping, not a copy.
    const uchar* mapped = file.map(0, file.size());
    if (mapped) {
        const bool found =
            StampVersionGet(version, QByteArrayView(reinterpret_cast<const char*>(mapped), file.size()));
        // The view into the mapping ends here; version holds its own characters and outlives it.
        file.unmap(const_cast<uchar*>(mapped));
        return found;
    }
    // Reached when the file could not be mapped: the same search then runs over a copy in memory.
    return StampVersionGet(version, file.readAll());
}

QStringList VersionListAdd(const QString& folder) {
    QStringList lines;
    const auto add = [&](const QStringList& names) {
        for (const QString& name : names) {
            // Fresh for each name, so no version carries over from the file before.
            QString version;
            if (FileVersionGet(version, folder + name)) lines << name + QLatin1Char('\t') + version;
        }
    };
    const QDir dir(folder);
    const QDir::Filters files = QDir::Files | QDir::NoDotAndDotDot;
    QStringList programs;
    for (const QFileInfo& info : dir.entryInfoList(files, QDir::Name))
        if (info.isExecutable() && !info.fileName().contains(QLatin1String(".so")) &&
            !info.fileName().endsWith(QLatin1String(".ini")))
            programs << info.fileName();
    add(programs);
    add(dir.entryList({QStringLiteral("*.so"), QStringLiteral("*.so.*")}, files, QDir::Name));
    add(dir.entryList({QStringLiteral("*.ini")}, files, QDir::Name));
    return lines;
}

}  // namespace FileVersion

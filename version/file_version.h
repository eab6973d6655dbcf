// The version a file carries: the stamp the build writes into each of the
// station's programs ("KivoFileVersion=" and four dotted numbers, each
// 0..65535), shown as major.minor.build in upper-case hexadecimal without
// leading zeros (4.1.0.12 gives "4.1.C").
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace FileVersion {

constexpr std::uint16_t HiWord(std::uint32_t value) { return static_cast<std::uint16_t>(value >> 16); }
constexpr std::uint16_t LoWord(std::uint32_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

// The version text of the first well-formed stamp in bytes; false, version
// untouched, when there is none.
bool StampVersionGet(QString& version, QByteArrayView bytes);

// The version text of a file; false, version untouched, for a file that
// cannot be read or carries no stamp.
bool FileVersionGet(QString& version, const QString& path);

// "name\tversion" for every file of folder (ending in "/") that carries a
// stamp: the programs first, then the libraries ("*.so*") and the "*.ini"
// files, each group by name.
QStringList VersionListAdd(const QString& folder);

}  // namespace FileVersion

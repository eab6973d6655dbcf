/*
 * Works out the file paths the pet switcher needs, starting from the path of PostPet's program.
 * ProgramPathOrDefault chooses that program path: the stored one as it stands, else the
 * registry's, else a fixed place, the last two turned from Windows form by WinePath.
 * PostPetPathSet splits a program path and builds the pet room's paths on its folder part. No
 * state is kept between calls, and nothing here checks that a file exists.
 */
#include "petswitch/pexo_paths.h"

#include "petswitch/pexo_texts.h"
#include "platform/cp932.h"
#include "platform/registry_store.h"

#include <QDir>

namespace PexoPaths {

namespace {

constexpr QChar kSlash = QLatin1Char('/');

}  // namespace

QString FolderPartGet(const QString& path) {
    const qsizetype at = path.lastIndexOf(kSlash);
    if (at < 0 || at == path.size() - 1) return {};
    return path.left(at + 1);
}

QString FilePartGet(const QString& path) {
    const qsizetype at = path.lastIndexOf(kSlash);
    if (at < 0 || at == path.size() - 1) return {};
    return path.mid(at + 1);
}

Paths PostPetPathSet(const QString& programPath) {
    Paths p;
    p.program = programPath;
    p.postPet = FolderPartGet(programPath);
    p.programName = FilePartGet(programPath);
    // Each path extends one set before it, so the order counts: "/w/PostPet20.exe" gives
    // "/w/ペットの部屋/" here and "/w/ペットの部屋/共有/" next.
    p.petRoom = p.postPet + PexoTexts::kPetRoom + kSlash;
    p.shared = p.petRoom + PexoTexts::kShared + kSlash;
    p.petList = p.petRoom + PexoTexts::kPetList;
    p.awakeFile = p.petRoom + PexoTexts::kAwakeFile;
    p.journal = p.petRoom + QStringLiteral(".mopsel-swap");
    return p;
}

QString PetNameFromCaption(const QString& text, int flag) {
    qsizetype at = text.indexOf(QStringLiteral("（"));
    if (at < 0) at = text.indexOf(QLatin1Char('('));
    if (at < 0) return {};
    QString name = text.mid(at + 1);
    // With flag -1 only the closing parenthesis goes: "PostPet（モモ）" leaves "モモ". When fewer
    // characters are left than are to be cut, the name becomes empty.
    name.chop(flag == 0 ? 4 : 1);
    return name;
}

QString WinePath(const QString& path) {
    QString rest = path;
    rest.replace(QLatin1Char('\\'), kSlash);
    // Only a letter, a colon and a slash count as a drive path; "d:x" comes back as it is.
    if (rest.size() < 3 || !rest[0].isLetter() || rest[1] != QLatin1Char(':') || rest[2] != kSlash) return rest;
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty()) prefix = QDir::homePath() + QStringLiteral("/.wine");
    const QChar drive = rest[0].toLower();
    const QString root = drive == QLatin1Char('c') ? QStringLiteral("/drive_c")
                                                   : QStringLiteral("/dosdevices/") + drive + QLatin1Char(':');
    while (prefix.endsWith(kSlash)) prefix.chop(1);
    // The part from index 2 still begins with "/", so the prefix must not end in one: with "/w/"
    // as prefix, "C:\a\b.exe" becomes "/w/drive_c/a/b.exe".
    return prefix + root + rest.mid(2);
}

QString PostPetExeFind() {
    for (const QString& name : {PexoTexts::kProgram20, PexoTexts::kProgram}) {
        const auto value =
            RegistryStore::ReadValue(RegistryStore::kLocalMachine, PexoTexts::kAppPathsKey + name, QString());
        if (!value || (value->type != RegistryStore::kText && value->type != RegistryStore::kExpandText)) continue;
        QByteArray bytes = value->data;
        // Registry text usually carries its closing NUL, which must not end up in the path.
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0) bytes.truncate(nul);
        // The first name with a text value ends the search, so the second is then not looked up.
        return WinePath(Cp932::decode(bytes));
    }
    return {};
}

QString ProgramPathOrDefault(const QString& stored) {
    if (!stored.isEmpty()) return stored;
    const QString found = PostPetExeFind();
    return found.isEmpty() ? WinePath(PexoTexts::kDefaultProgram) : found;
}

}  // namespace PexoPaths

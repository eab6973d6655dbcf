/*
 * Finds where another mail client keeps its mail and lists its folder files in a table.
 * ImportFolderSet has to run first: it fills three static lists that share one index, and
 * ImportFolderListSet reads them back source by source. Each index file becomes a row, then gets
 * its message file and date, and only then are the rows sorted and given display names.
 * ImportMsgFileGet works from a path alone and leaves the lists untouched.
 */
#include "maillib/import/import_folders.h"

#include "foundation/files/base_paths.h"
#include "foundation/settings/dtalker_module.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_store.h"
#include "maillib/import/folder_files.h"
#include "maillib/import/import_texts.h"
#include "maillib/import/outlook/folder_names.h"
#include "maillib/literal_text.h"
#include "platform/registry_store.h"

#include <QDateTime>
#include <QFileInfo>

namespace MailModule {

namespace {

enum FolderColumn { kName = 0, kDate = 1, kIndexFile = 3, kMessageFile = 4, kType = 5 };
constexpr int kDescending = 1;

QString text(const char16_t* literal) { return LiteralText(literal); }

QString withSlash(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

// "%NAME%" replaced by the environment variable NAME; unknown names stay.
QString environmentExpanded(const QString& value) {
    QString out;
    qsizetype at = 0;
    while (at < value.size()) {
        const qsizetype open = value.indexOf(u'%', at);
        const qsizetype close = open < 0 ? -1 : value.indexOf(u'%', open + 1);
        // Without a closing "%" there is nothing left to replace; the rest is copied unchanged
        // after the loop.
        if (close < 0) break;
        const QString name = value.mid(open + 1, close - open - 1);
        out += value.mid(at, open - at);
        if (!name.isEmpty() && qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
            out += qEnvironmentVariable(name.toLocal8Bit().constData());
            at = close + 1;
        } else {
            out += u'%' + name;
            // The closing "%" is not consumed, because it may open the next name: with only B set,
            // to "x", "%A%B%" becomes "%Ax".
            at = close;
        }
    }
    out += value.mid(at);
    // Keeps only what stands before the first NUL, such as a terminator stored with the value.
    return out.section(QChar(0), 0, 0);
}

// The store folder of the current identity, as the registry names it.
QString outlookStoreRoot() {
    const quint32 user = RegistryStore::kCurrentUser;
    QString identity;
    DTalkerModule::RegValueGet(user, text(ImportTexts::kIdentitiesKey), text(ImportTexts::kStartAsValue), identity);
    if (identity.isEmpty())
        DTalkerModule::RegValueGet(user, text(ImportTexts::kIdentitiesKey), text(ImportTexts::kDefaultUserIdValue),
                                   identity);
    const QString key =
        text(ImportTexts::kIdentityKeyStart) + identity + text(ImportTexts::kOutlookExpressKeyEnd);
    QString root;
    // Environment names are replaced only in a value of the expandable type; a value of another
    // type is taken as it stands.
    if (DTalkerModule::RegValueGet(user, key, text(ImportTexts::kStoreRootValue), root) ==
        RegistryStore::kExpandText)
        root = environmentExpanded(root);
    // The path code here looks for "/" alone, as withSlash does, so backslashes are turned before
    // the path leaves.
    return root.replace(u'\\', u'/');
}

QString fileDateText(const QString& path) {
    // Fixed-width fields from year down to second make the text order the same as the time order.
    return QFileInfo(path).lastModified().toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

}  // namespace

QStringList& ImportFolders() {
    static QStringList folders;
    return folders;
}

QStringList& ImportIndexPatterns() {
    static QStringList patterns;
    return patterns;
}

QStringList& ImportMessagePatterns() {
    static QStringList patterns;
    return patterns;
}

int ImportFolderSet(int kind, const QString& folder) {
    if (kind == kImportOutlookExpress) {
        const QString dbx = text(ImportTexts::kDbxPattern);
        ImportFolders() = {withSlash(folder.isEmpty() ? outlookStoreRoot() : folder)};
        ImportIndexPatterns() = {dbx};
        ImportMessagePatterns() = {dbx};
        return 1;
    }
    if (kind == kImportPostPet) {
        const QString base = withSlash(folder);
        ImportFolders() = {base + text(ImportTexts::kPostPetReceiveFolder),
                           base + text(ImportTexts::kPostPetSendFolder)};
        // The same pattern is entered once per folder, since the three lists are read with one
        // index.
        ImportIndexPatterns() = {text(ImportTexts::kPostPetIndexPattern), text(ImportTexts::kPostPetIndexPattern)};
        ImportMessagePatterns() = {text(ImportTexts::kPostPetMessagePattern),
                                   text(ImportTexts::kPostPetMessagePattern)};
        return 2;
    }
    // An unknown kind leaves the lists as the last successful call set them.
    return 0;
}

void ImportFolderListSet(int kind, Table& table, int count) {
    AllDEF::SetTableColumns(TableKinds::kImportFolder, table);
    const QStringList& folders = ImportFolders();
    // The smallest of count and the three list lengths keeps i valid in each list; a count of zero
    // or less lists nothing.
    const qsizetype sources =
        qMin<qsizetype>(count, qMin(folders.size(), qMin(ImportIndexPatterns().size(), ImportMessagePatterns().size())));
    const QString foldersDbx = text(ImportTexts::kFoldersDbx);
    for (qsizetype i = 0; i < sources; ++i) {
        const QString& folder = folders[i];
        for (const QString& name : ImportFiles::Matching(folder, QString(), ImportIndexPatterns()[i])) {
            if (name.compare(foldersDbx, Qt::CaseInsensitive) == 0) continue;
            // Drops the extension, so "Inbox.dbx" is listed as "Inbox". The qMin keeps the cut
            // within a name shorter than four characters, which chopped does not allow for.
            const int row = table.addRow(name.chopped(qMin<qsizetype>(4, name.size())));
            table.setCell(row, kIndexFile, folder + name);
            // The source index is kept in the row as text, so that the loop below finds the folder
            // and message pattern the row came from.
            table.setCell(row, kType, QString::number(i));
        }
    }
    for (int row = 1; row <= table.rowCount(); ++row) {
        const qsizetype i = table.cell(row, kType).toInt();
        const QString name = table.cell(row, kName);
        // Outlook Express files are looked up by the whole name, PostPet files by its first two
        // characters: "01abc" looks for "01*.ppm".
        const QString prefix = kind == kImportOutlookExpress ? name : name.left(2);
        const QString message = ImportFiles::FirstMatching(folders[i], prefix, ImportMessagePatterns()[i]);
        if (message.isEmpty()) {
            table.setCell(row, kMessageFile, QString());
            // The row stays in the list with an empty message file and is given no date.
            continue;
        }
        table.setCell(row, kMessageFile, folders[i] + message);
        table.setCell(row, kDate, fileDateText(folders[i] + message));
    }
    LVBaseModule::SortTable(-1, table, kDate, kDescending);
    // Selecting comes after the sort, so that the selection falls on the row that ended up first.
    if (table.rowCount() > 0) table.setSelected(1, true);
    // Display names come last, because the message file search above needs the file's own name in
    // the row.
    if (kind == kImportOutlookExpress && !folders.isEmpty())
        FolderNameFileRead(table, ImportFiles::CaseFreePath(folders[0], text(ImportTexts::kFoldersNch)));
}

QString ImportMsgFileGet(int kind, const QString& indexPath) {
    // Four characters are the extension; PostPet loses three more from the name, so "/m/01abc.ppl"
    // leaves "/m/01" and the search is for "01*.ppm" in "/m/".
    const qsizetype cut = kind == kImportOutlookExpress ? 4 : 7;
    if (indexPath.size() < cut) return {};
    const QString stem = indexPath.chopped(cut);
    const qsizetype slash = stem.lastIndexOf(u'/');
    const QString pattern = text(kind == kImportOutlookExpress ? ImportTexts::kMbxPattern
                                                               : ImportTexts::kPostPetMessagePattern);
    // Without a slash, slash is -1: the folder part is then empty, which Matching reads as the
    // current directory, and the whole stem is the literal.
    const QString found = ImportFiles::FirstMatching(stem.left(slash + 1), stem.mid(slash + 1), pattern);
    return BaseModule::PathFolderGet(indexPath) + found;
}

}  // namespace MailModule

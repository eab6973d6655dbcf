/*
 * Takes an address file from choice to import: Start() sets the base folder, LoadFile() the
 * preview, Regist() ties columns to targets and Execute() writes the address book. The steps share
 * their state with the window through the public fields. In a mapping the caption tells whether a
 * target is set and the tag which columns it takes. Execute() also gives matching rows of the user
 * table the same folder, then saves the tables and sets closed.
 */
#include "settings/csv_import/csv_chg_form.h"

#include "entities/addressbook/address_book_rows.h"
#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/mail_address.h"

#include <QByteArray>
#include <QVariantList>

#include <algorithm>

namespace {

constexpr auto kCsvMissingTargets = u"入力データが不足しています！";
constexpr int kCsvImportSound = 7;

// A cell that is a bare address already is taken whole, a pattern's
// brackets too ("[t]aro@example.jp"), which the address parser does not keep.
// Anything else ("Name <address>") goes through the parser.
QString CsvBareAddress(const QString& cell) {
    static const QString kNotBare = QStringLiteral(" \t<>()\",;:");
    // Blanks, angle brackets, quotes and list signs point to a name or to several addresses and
    // send the cell to the parser. Square brackets are not among them, so a pattern stays bare.
    const bool bare = cell.count(u'@') == 1 && !cell.startsWith(u'@') && !cell.endsWith(u'@') &&
                      std::none_of(cell.begin(), cell.end(), [](QChar c) { return kNotBare.contains(c); });
    return bare ? cell : AllDEF::MailAddressGet(cell, 0);
}

}  // namespace

CsvChgForm::CsvChgForm(CsvChgLinks links) : links_(std::move(links)) {}

void CsvChgForm::Start(const QString& userSettingsKey) {
    userSettingsKey_ = userSettingsKey;
    holderKey = userSettingsKey;
}

bool CsvChgForm::LoadFile(const QString& path) {
    // Returns before a field changes, so a missing file leaves the former path and preview in
    // place.
    if (BaseModule::FileExists(path) == 0) return false;
    fileText = path;
    QByteArray bytes;
    BaseModule::MyFileRead(path, bytes);
    preview = CsvAddressFile::Read(bytes);
    // An index into the former file's columns means nothing in the new preview.
    headSelected = -1;
    return true;
}

void CsvChgForm::Regist(int button) {
    // Buttons come in pairs, so five targets take 0 to 9; button 5 is target 2 and, being odd,
    // clears.
    if (button < 0 || button >= 2 * static_cast<int>(targets.size())) return;
    const int target = button / 2;
    Mapping& m = targets[static_cast<size_t>(target)];
    const QChar sep = u'\\';
    if (button % 2 == 0) {
        if (headSelected < 0 || headSelected >= preview.columns.size()) return;
        const QString name = preview.columns[headSelected];
        const QString number = QString::number(headSelected + 1);
        // The affiliation grows into a path, caption and tag in step: columns 3 and then 5 give
        // the tag 3\5. The other targets hold one column, and a new choice replaces it.
        if (target == kAffiliation && !m.caption.isEmpty()) {
            m.caption += sep + name;
            m.tag += sep + number;
        } else {
            m.caption = name;
            m.tag = number;
        }
        return;
    }
    if (target == kAffiliation) {
        // Drops the last step, 3\5 becoming 3. With a single step lastIndexOf() gives -1, which is
        // raised to 0 and empties the text; the empty caption then marks the target as unset.
        m.caption.truncate(std::max<qsizetype>(m.caption.lastIndexOf(sep), 0));
        m.tag.truncate(std::max<qsizetype>(m.tag.lastIndexOf(sep), 0));
        return;
    }
    m.caption.clear();
    m.tag = QStringLiteral("-1");
}

QString CsvChgForm::cell(const QStringList& row, int target) const {
    // An unset target (tag -1, column -2) and a row shorter than the header both give an empty
    // text.
    const int column = targets[static_cast<size_t>(target)].tag.toInt() - 1;
    return column >= 0 && column < row.size() ? row[column] : QString();
}

void CsvChgForm::Execute() {
    if (targets[kNickName].caption.isEmpty() || targets[kAddress].caption.isEmpty()) {
        if (links_.beep) links_.beep();
        if (links_.notice) links_.notice(QString::fromUtf16(kCsvMissingTargets));
        return;
    }
    // Without a header the first line is an entry of its own.
    std::vector<QStringList> rows;
    if (!headerChecked) rows.push_back(preview.columns);
    rows.insert(rows.end(), preview.rows.begin(), preview.rows.end());
    Table* book = TableList(MailBoxes::kAddressBook);
    Table* users = TableList(MailBoxes::kUsers);
    // closed stays false here, so the window isn't told to close.
    if (rows.empty() || book == nullptr) return;

    QList<int> affiliation;
    // The tag's numbers become indexes once for all rows: 3\5 gives 2 and 4.
    if (!targets[kAffiliation].caption.isEmpty())
        for (const QString& n : targets[kAffiliation].tag.split(u'\\')) affiliation.append(n.toInt() - 1);
    const QString baseKey = holderKey.isEmpty() ? userSettingsKey_ : holderKey;

    for (const QStringList& row : rows) {
        const QString address = cell(row, kAddress);
        if (address.isEmpty()) continue;
        QString postal = cell(row, kPostal);
        // Every line end becomes a single CR. CR LF has to go first, or its LF would turn into a
        // second CR.
        postal.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
        const QString bare = CsvBareAddress(address);
        if (bare.isEmpty()) continue;
        TableChangedFlags[MailBoxes::kAddressBook] = -1;
        // An entry found for the address is overwritten; a result below 1 means none was found,
        // and a row is added.
        int at = AddressBookRows::Find(*book, bare);
        if (at < 1) at = book->addRow(QString());

        QString folderKey;
        if (!affiliation.isEmpty() && links_.userFolder) {
            QStringList names;
            // A missing cell goes in as an empty name, which ends the folder path there. Leaving
            // it out would move the deeper names up a level.
            for (int column : affiliation) names.append(column >= 0 && column < row.size() ? row[column] : QString());
            folderKey = links_.userFolder(baseKey, names);
        }
        book->setCell(at, AddressRow::kNickName, cell(row, kNickName));
        book->setCell(at, AddressRow::kUserName, bare);
        book->setCell(at, AddressRow::kUserTreeId, folderKey);
        book->setCell(at, AddressRow::kPhone, cell(row, kPhone));
        book->setCell(at, AddressRow::kAddress, postal);
        ++converted;

        if (users == nullptr) continue;
        for (int u = 1; u <= users->rowCount(); ++u) {
            // The search goes on after a hit, so every user row with this address gets the folder,
            // whatever its case. The table is marked as changed only when a row matched.
            if (users->cell(u, UserRow::kUserName).compare(bare, Qt::CaseInsensitive) != 0) continue;
            users->setCell(u, UserRow::kUserTreeId, folderKey);
            TableChangedFlags[MailBoxes::kUsers] = -1;
        }
    }
    if (links_.saveTrees) links_.saveTrees();
    if (links_.eventSound) links_.eventSound(kCsvImportSound);
    LVModule::SaveDirtyTables(0);
    closed = true;
}

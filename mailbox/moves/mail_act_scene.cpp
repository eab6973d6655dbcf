/*
 * Small helpers shared by the mail operations: asking through the scene's hooks, deleting files by
 * exact name, reporting failures and finding a mail's row. Table rows count from 1, so the row
 * searches can return 0 for no match.
 */
#include "mailbox/moves/mail_act_scene.h"

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_store.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_program_hooks.h"
#include "store/tree/folder_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr int kPopUpSlot = 5;
}  // namespace

namespace MailActs {

// Without a hook the answer is stop, so an operation that has to ask does nothing unasked.
int AskVerb(MailActScene& scene, const QString& text, int allMode, const QString& verb) {
    return scene.hooks.askVerb ? scene.hooks.askVerb(text, allMode, verb) : 2;
}

void FileFailure(const QString& what, const QString& name, const QString& why) {
    MainProgramCall::Beep();
    MainProgramCall::LogLine(what + QStringLiteral(": ") + name + QStringLiteral(": ") + why);
}

bool DeleteExact(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links and is false for a link whose target is gone. The second test keeps
    // such a link from passing as already deleted.
    if (!info.exists() && !info.isSymLink()) return true;
    // A folder of that name is left in place and reported as a failure.
    if (info.isDir()) return false;
    return QFile::remove(path);
}

void DeleteDisplayFiles(const QString& name, const QSet<QString>& workFiles) {
    for (const char* extension : {".txt", ".html", ".inf"}) {
        const QString file = name + QLatin1String(extension);
        if (workFiles.contains(file)) DeleteExact(WorkFolder() + file);
    }
}

QSet<QString> WorkFiles() {
    const QStringList names = QDir(WorkFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    return QSet<QString>(names.begin(), names.end());
}

void PopUpNotice(const QStringList& words) { Companions::AllComSend(kPopUpSlot, words); }

int RowOfMail(const Table& table, const QString& id) {
    if (id.isEmpty()) return 0;
    for (int r = 1; r <= table.rowCount(); ++r)
        if (table.row(r)->cellView(MailRow::kMessageId) == id) return r;
    return 0;
}

int RowOfBoxMail(Table& box, const QString& id) {
    if (id.isEmpty()) return 0;
    const int found = LVBaseModule::BinaryFindRow(box, MailRow::kMessageId, id, -1);
    if (found <= 0) return 0;
    // The rows equal but for letter case stand together around the one found.
    const auto same = [&](int r) { return Table::compareText(box.row(r)->cellView(MailRow::kMessageId), id) == 0; };
    // Walks back to the start of the group, then forward for the exact match. If 7 is found and
    // rows 5 to 8 differ only in case, rows 5, 6, 7 and 8 are compared in turn.
    int first = found;
    while (first > 1 && same(first - 1)) --first;
    for (int r = first; r <= box.rowCount() && same(r); ++r)
        if (box.row(r)->cellView(MailRow::kMessageId) == id) return r;
    return 0;
}

QString BoxNumberText(int box) { return QLatin1Char(' ') + QString::number(box); }

QString ProgressCaption(const MailActScene& scene, const QString& word) {
    // Without a tree the brackets stay empty.
    const QString tag = scene.tree ? scene.tree->tag(scene.tree->selected()) : QString();
    return word + QStringLiteral("中[") + tag + QLatin1Char(']');
}

}  // namespace MailActs

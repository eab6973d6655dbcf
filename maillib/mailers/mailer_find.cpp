#include "maillib/mailers/mailer_find.h"

#include "foundation/channel/qor_module.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/headers/known_mailers.h"
#include "maillib/headers/window_title_find.h"
#include "platform/process_list.h"
#include "platform/x11_windows.h"

#include <QStandardPaths>

namespace MailModule {

namespace {

int knownKind(const MailBaseModule::KnownMailerRow& row) { return QOR_Module::LeadingNumber(row.kind); }

QString folderPart(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString filePart(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

bool registeredNickName(const QString& title) {
    const Table* mailers = TableList(MailBoxes::kMailers);
    return mailers && LVBaseModule::FindRow(*mailers, MailerRow::kNickName, title, 0) > 0;
}

}  // namespace

int MailerWindowFind(quint64 window, MailerRecord& record) {
    record.Title.clear();
    for (const X11Windows::TopWindow& w : X11Windows::ListWindows().windows) {
        if (!w.visible) continue;
        const QString title = MailBaseModule::WindowTitleShown(w.title);
        if (title.isEmpty()) continue;
        for (int i = 0; i < MailBaseModule::KnownMailerCount; ++i) {
            const MailBaseModule::KnownMailerRow& known = MailBaseModule::KnownMailerTable[size_t(i)];
            if (!title.contains(known.titlePart, Qt::CaseInsensitive) || registeredNickName(title)) continue;
            record.MailType = knownKind(known);
            record.TableIndex = qint16(i);
            record.FullPath.clear();
            record.Folder.clear();
            record.ExeName = record.MailType == 1 ? QStringLiteral("PostPet*.exe") : known.program;
            record.Title = title;
            record.ProcessPath.clear();
            record.PetChanger = 0;
            break;
        }
    }
    return record.Title.isEmpty() ? 0 : -1;
}

int MailerProcessFind(quint64 window, const QString& name, MailerRecord& record) {
    for (const ProcessList::Process& p : ProcessList::Snapshot()) {
        const QString executable = p.executable.left(p.executable.indexOf(QChar(0)));
        // A client another account or display runs is not this desktop's.
        if (!name.isEmpty()) {
            if (executable.contains(name, Qt::CaseInsensitive) && ProcessList::OfThisDesktop(p.pid)) {
                record.ProcessPath = executable;
                return -1;
            }
        } else if (MailerRecord found; MailerInfMatch(window, executable, found) == -1 && ProcessList::OfThisDesktop(p.pid)) {
            record = found;
            return -1;
        }
    }
    return 0;
}

int MailerInfMatch(quint64 window, const QString& executable, MailerRecord& record) {
    const Table* mailers = TableList(MailBoxes::kMailers);
    for (int i = 0; i < MailBaseModule::KnownMailerCount; ++i) {
        const MailBaseModule::KnownMailerRow& known = MailBaseModule::KnownMailerTable[size_t(i)];
        // The program's own file, not a helper whose name begins the same
        // ("evolution-source-registry" runs on many desktops without Evolution).
        if (known.program.isEmpty() || filePart(executable).compare(known.program, Qt::CaseInsensitive) != 0) continue;
        QString path = executable;
        QString folder = folderPart(path);
        if (folder.isEmpty()) {
            // A bare name: where the PATH search finds it.
            if (const QString found = AppPathGet(path); !found.isEmpty()) path = found;
            folder = folderPart(path);
        }
        quint64 near = window;
        const QString title = MailBaseModule::WindowTitleFind(near, known.titlePart);
        if (mailers && LVBaseModule::FindRowMulti(*mailers, 1, {MailerRow::kFolder, folder, MailerRow::kNickName, title}) > 0)
            continue;
        record.MailType = knownKind(known);
        record.TableIndex = qint16(i);
        record.FullPath = path;
        record.Folder = folder;
        record.ExeName = filePart(path);
        record.Title = title;
        record.ProcessPath.clear();
        record.PetChanger = 0;
        return -1;
    }
    return 0;
}

QString AppPathGet(const QString& executableName) {
    if (executableName.isEmpty()) return {};
    return QStandardPaths::findExecutable(executableName);
}

}  // namespace MailModule

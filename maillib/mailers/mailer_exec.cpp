/*
 * Starts the mail client described by one row of the mailer table. The row is first copied into a
 * record, which then takes one of three ways: handing over to the pet switcher, raising the copy
 * that already runs, or launching the program. If a copy from another folder is running, it must
 * be known to the table, the user must agree to close it, and its window must be gone before the
 * launch.
 */
#include "maillib/mailers/mailer_exec.h"

#include "foundation/channel/qor_module.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/companions/record_senders.h"
#include "maillib/headers/window_title_find.h"
#include "maillib/mailers/mailer_find.h"
#include "maillib/mailers/mailer_record.h"
#include "platform/event_wait.h"
#include "platform/x11_windows.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace MailModule {

namespace {

constexpr int kPumpsBetweenSearches = 100;
constexpr int kIconWarning = 3;
constexpr int kIconQuestion = 2;
constexpr int kAnswerYes = 6;

MailerRecord recordOfRow(const Table& mailers, int row) {
    MailerRecord r;
    r.MailType = QOR_Module::LeadingNumber(LVBaseModule::GetCell(mailers, row, MailerRow::kMailerType));
    r.Title = LVBaseModule::GetCell(mailers, row, MailerRow::kNickName);
    r.PetKind = LVBaseModule::GetCell(mailers, row, MailerRow::kPetKind);
    r.PetChanger = qint16(QOR_Module::LeadingNumber(LVBaseModule::GetCell(mailers, row, MailerRow::kPexo)));
    r.Folder = LVBaseModule::GetCell(mailers, row, MailerRow::kFolder);
    r.ExeName = LVBaseModule::GetCell(mailers, row, MailerRow::kExeName);
    // Joined without a separator, so the folder cell has to end in "/".
    r.FullPath = r.Folder + r.ExeName;
    return r;
}

// The window of a client by its nickname in the title; 0 when none.
quint64 clientWindow(quint64 window, const QString& nickName) {
    // The variable carries the caller's window into the search. An empty title means no match, and
    // 0 is returned then so that the caller's own window is not mistaken for the client's.
    quint64 found = window;
    if (MailBaseModule::WindowTitleFind(found, nickName).isEmpty()) return 0;
    return found;
}

// Asks the other copy to close and waits for its window to go; false when
// it is still there after the wait.
bool closeOtherCopy(quint64 window, const QString& nickName) {
    const quint64 other = clientWindow(window, nickName);
    if (other == 0) return true;
    X11Windows::CloseWindow(other);
    // The wait is counted from after the close request. The deadline is tested once per search, so
    // the real wait can run somewhat over it.
    const QDeadlineTimer deadline(kMailerCloseWaitMs);
    while (clientWindow(window, nickName) != 0) {
        // A client may ask to save first, or refuse: the caller is not kept for ever.
        if (deadline.hasExpired()) {
            MainProgramCall::MsgOk(QLatin1Char('[') + nickName + QStringLiteral("]が終了しませんでした。"), kIconWarning);
            return false;
        }
        // Pumping events between searches keeps this program responsive while it waits, and spaces
        // out the title searches.
        for (int i = 0; i < kPumpsBetweenSearches; ++i) EventWait::pumpOnce();
    }
    return true;
}

}  // namespace

int MailerExec(quint64 window, int row) {
    const Table* mailers = TableList(MailBoxes::kMailers);
    if (row <= 0 || !mailers) {
        MainProgramCall::Beep();
        return 0;
    }
    const MailerRecord r = recordOfRow(*mailers, row);
    // This case leaves before the process search, so a running copy is neither raised nor closed
    // here.
    if (r.MailType == 1 && r.PetChanger == 1) {
        Companions::PostPetReq(r.PetKind, r.Title, r.FullPath);
        return -1;
    }
    MailerRecord running;
    if (!r.ExeName.isEmpty() && MailerProcessFind(window, r.ExeName, running) == -1) {
        // The same program is already running: its window is brought forward, and the result is 0
        // because nothing was started.
        if (running.ProcessPath.contains(r.FullPath, Qt::CaseInsensitive)) {
            X11Windows::ActivateWindow(clientWindow(window, r.Title));
            return 0;
        }
        // Keeps the trailing slash to match the form of the folder cells: "/opt/a/mail" gives
        // "/opt/a/". Row 0 from the search below means that no row has this folder.
        const QString runningFolder = running.ProcessPath.left(running.ProcessPath.lastIndexOf(QLatin1Char('/')) + 1);
        const int other = LVBaseModule::FindRow(*mailers, MailerRow::kFolder, runningFolder, 0);
        if (other == 0) {
            MainProgramCall::MsgOk(QStringLiteral("現在実行中のメーラーを登録してください！"), kIconWarning);
            return 0;
        }
        const QString otherName = LVBaseModule::GetCell(*mailers, other, MailerRow::kNickName);
        // Any answer but yes leaves the running copy alone and starts nothing.
        if (MainProgramCall::MsgYesNo(QLatin1Char('[') + otherName + QStringLiteral("]を終を強制終了しますか？"), 1,
                                      kIconQuestion) != kAnswerYes)
            return 0;
        if (!closeOtherCopy(window, otherName)) return 0;
    }
    // A client that cannot start is not reported here, as before.
    QProcess::startDetached(r.FullPath, {}, r.Folder);
    return -1;
}

}  // namespace MailModule

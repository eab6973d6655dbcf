#include "proxy/local_servers/local_maildrop.h"

#include "entities/users/mail_user_chk.h"
#include "foundation/files/base_files.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/files/plain_file_name.h"
#include "foundation/files/write_cause.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/truth.h"
#include "maillib/postpet/postpet_part.h"
#include "maillib/postpet/postpet_reply.h"
#include "maillib/rows/row_addresses.h"
#include "platform/native_path.h"
#include "proxy/local_servers/local_server_texts.h"

#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace LocalMaildrop {

namespace {

constexpr int kDiaryFlag = 16;
const QString kPostPetAccount = QStringLiteral("P");

int number(const QString& text) { return text.trimmed().toInt(); }

// The account's master id: its ﾏｽﾀｰ情報 for a child account, else its own id.
QString masterIdOf(const Table& accounts, int row) {
    const QString master = accounts.cell(row, AcountRow::kMaster);
    return number(master) != 0 ? master : accounts.cell(row, AcountRow::kAcountId);
}

// The user row of the mail: by its ﾕｰｻﾞｰ情報, else by its correspondent.
int userRowOf(const Table& users, const Table& mails, int mailRow) {
    const QString userId = mails.cell(mailRow, MailRow::kUserInfo);
    if (!userId.isEmpty()) {
        for (int row = 1; row <= users.rowCount(); ++row) {
            if (users.cell(row, UserRow::kUserId) == userId) return row;
        }
        return 0;
    }
    MailUserInfo record;
    const int found = MailModule::MailUserChk(record, 0, 0, mailRow, mails);
    return (found & MailModule::kMailUserError) ? 0 : found;
}

bool isPetDiary(const Table& mails, int row) {
    return mails.cell(row, MailRow::kType).contains(LocalServerTexts::kPostPetType, Qt::CaseInsensitive) &&
           MailModule::PetDiaryChk(mails, row, 0) == kDiaryFlag;
}

// Writes the served copy; its size in bytes, or -1 when it could not be made
// (logged: the mail is not offered this time and stays for the next check,
// never served empty for the client to take and delete).
qint64 serveCopy(const Table& users, int userRow, const Table& mails, int mailRow, const QString& source,
                 const QString& copy) {
    int error = 0;
    if (isPetDiary(mails, mailRow)) {
        MailBaseModule::PostPetDataChg(mails, mailRow, source, users.cell(userRow, UserRow::kMasterHost), QString(),
                                       copy, &error);
    } else if (::link(NativePath(source).constData(), NativePath(copy).constData()) != 0 && errno != EEXIST) {
        // A served copy is a scratch file the engine only reads and that goes
        // at the sign-off; stored mails are replaced whole, never written in
        // place, so a link serves as a copy without writing or syncing one.
        if (BaseModule::FileCopyRetry(source, copy) != kTrue) error = EIO;
    }
    if (error == 0 && QFileInfo(copy).isFile()) return QFileInfo(copy).size();
    LogFileFailure(WriteCause::Told(LocalServerTexts::kCopyNotServed + copy, error != 0 ? error : ENOENT));
    return -1;
}

}  // namespace

bool BelongsTo(const Table& accounts, int accountRow, const Table& users, int userRow, const Table& mails,
               int mailRow) {
    if (userRow > 0 && users.cell(userRow, UserRow::kMasterHost) == LVModule::AcountAddressGet(accountRow))
        return true;
    if (accounts.cell(accountRow, AcountRow::kPostPet) == kPostPetAccount) return false;
    QString accountId = userRow > 0 ? LVModule::UserAcountIDGet(userRow) : QString();
    if (number(accountId) == 0) accountId = mails.cell(mailRow, MailRow::kMasterAcountId);
    if (accountId != masterIdOf(accounts, accountRow)) return false;
    return users.cell(userRow, UserRow::kSubPetKind).isEmpty() && users.cell(userRow, UserRow::kPetKind).isEmpty();
}

int SetMailListForUser(int box, int accountRow, QVector<ListSnapshot::Item>& list) {
    list.clear();
    const Table* mails = TableList(box);
    const Table* accounts = TableList(MailBoxes::kAcounts);
    const Table* users = TableList(MailBoxes::kUsers);
    if (!mails || !accounts || !users || accountRow < 1 || accountRow > accounts->rowCount()) return kFalse;
    const QString boxFolder = MailBoxPath(box);
    const QString workFolder = EngineWorkFolder();
    for (int row = 1; row <= mails->rowCount(); ++row) {
        const QString msid = mails->cell(row, MailRow::kMessageId);
        // The id names files: a row whose id is no plain name is passed over.
        if (!PlainFileName::IsPlain(msid)) continue;
        const QString source = boxFolder + msid;
        if (!BaseModule::FileExists(source)) continue;
        const int userRow = userRowOf(*users, *mails, row);
        if (!BelongsTo(*accounts, accountRow, *users, userRow, *mails, row)) continue;
        const qint64 size = serveCopy(*users, userRow, *mails, row, source, workFolder + msid);
        if (size >= 0) list.append({msid, size});
    }
    return list.isEmpty() ? kFalse : kTrue;
}

}  // namespace LocalMaildrop

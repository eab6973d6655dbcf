#include "proxy/local_servers/local_maildrop.h"

#include "entities/users/mail_user_chk.h"
#include "foundation/files/base_files.h"
#include "foundation/files/plain_file_name.h"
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

// Writes the served copy; its size in bytes (0 when it could not be made).
qint64 serveCopy(const Table& users, int userRow, const Table& mails, int mailRow, const QString& source,
                 const QString& copy) {
    if (isPetDiary(mails, mailRow)) {
        MailBaseModule::PostPetDataChg(mails, mailRow, source, users.cell(userRow, UserRow::kMasterHost), QString(),
                                       copy);
    } else if (::link(NativePath(source).constData(), NativePath(copy).constData()) != 0 && errno != EEXIST) {
        // A served copy is a scratch file the engine only reads and that goes
        // at the sign-off; stored mails are replaced whole, never written in
        // place, so a link serves as a copy without writing or syncing one.
        BaseModule::FileCopyRetry(source, copy);
    }
    return QFileInfo(copy).size();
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
        list.append({msid, serveCopy(*users, userRow, *mails, row, source, workFolder + msid)});
    }
    return list.isEmpty() ? kFalse : kTrue;
}

}  // namespace LocalMaildrop

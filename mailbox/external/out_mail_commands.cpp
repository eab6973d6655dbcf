/*
 * Runs the menu commands of an external mailbox's list, on the picked row or, for the two imports,
 * on the selected rows. OutMailListCmd chooses by menu index and ends with the same saving and
 * progress closing for whichever command ran. OutMailSelect settles whether the picked mail was
 * sent or received and, when asked, extracts it to the work folder for viewing, replying or
 * forwarding. OutMailCopyToBox extracts into the folder of the receive or send box instead and
 * adds a row to that box's table.
 */
#include "mailbox/external/out_mail_commands.h"

#include "foundation/controls/list_control.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/mail_address.h"
#include "mailbox/external/out_mail_extract.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/companions/record_senders.h"
#include "maillib/rows/mail_pet_info.h"
#include "maillib/rows/row_addresses.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "store/marks/mail_marks.h"
#include "store/ports.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/tree_nodes.h"

#include <QCoreApplication>

namespace {

const QString kOutMailNoticeTail =
    QStringLiteral("\r\n（登録を行いたい場合は、登録を削除してからインポートを実行してください。）");

}  // namespace

OutMailCommands::OutMailCommands(Table& list, FolderTree& tree, OutMailCalls calls)
    : list_(list), tree_(tree), calls_(std::move(calls)) {}

int OutMailCommands::selectedRow() const { return ListControl(list_).pickedRow(); }

void OutMailCommands::OutMailListCmd(int /*flag*/, int kind, int menuIndex) {
    LVModule::SaveDirtyTables(0);
    const bool rows = list_.rowCount() > 0;
    int row = 0, box = 0, sentFlag = 0;
    QString path;
    // Commands that need a mail test rows first; the column chooser and the font dialog also work
    // on an empty list.
    switch (menuIndex) {
    case kToReceive:
    case kToSend:
        if (rows) OutMailCopyToBox(kind, menuIndex);
        break;
    case kOpen:
        // OutMailSelect has to come first: it fills row and box by reference and puts the mail
        // into the work folder named in the request. When the extraction fails, nothing is opened.
        if (rows && OutMailSelect(kind, row, box, sentFlag, path, -1))
            Companions::MailViewReqRow(box, list_, WorkFolder(), row, -1);
        break;
    case kHtml:
        if (rows && calls_.htmlShow) calls_.htmlShow(selectedRow());
        break;
    case kNewMail:
        if (rows && calls_.newMail) calls_.newMail(selectedRow());
        break;
    case kReply:
    case kForward:
        if (rows && OutMailSelect(kind, row, box, sentFlag, path, -1))
            Companions::MailSendReqRow(box, menuIndex == kReply ? 1 : 2, list_, WorkFolder(), row, -1);
        break;
    case kUserRegist:
        // The 0 skips the extraction, as only the row and the sent flag are passed on.
        if (rows && OutMailSelect(kind, row, box, sentFlag, path, 0) && calls_.userChk) calls_.userChk(row, sentFlag);
        break;
    case kMeiwaku:
        if (rows && calls_.meiwakuSet) calls_.meiwakuSet();
        break;
    case kColumns:
        if (calls_.columns) calls_.columns(kListKind);
        break;
    case kFont:
        if (calls_.font) calls_.font();
        break;
    default: break;
    }
    // The cases leave by break so that they all arrive here. The import opens a progress window
    // and relies on this end to close it, so a case that returned early would leave it open.
    Housekeeping::MailListSave(0);
    StoreCall::ProgressEnd();
}

int OutMailCommands::OutMailSelect(int kind, int& row, int& box, int& sentFlag, QString& path, int extract) {
    row = selectedRow();
    // With no row picked, box and sentFlag keep the caller's values, so the result must be tested
    // before they are used.
    if (row == 0) return 0;
    // A mail from one of the accounts was sent by the family; any other came in.
    const QString from = AllDEF::MailAddressGet(list_.cell(row, MailRow::kFrom), -1);
    // An empty address is not looked up and counts as received. An address found at account row 3
    // gives the send box and flag 1; an answer of 0 gives the receive box and flag 0.
    const bool sent = !from.isEmpty() && LVModule::AcountRowFind(from, 1) > 0;
    box = sent ? MailBoxes::kSend : MailBoxes::kReceive;
    sentFlag = sent ? 1 : 0;
    if (extract == -1) {
        int found = 0;
        path = OutMailExtract::Extract(kind, list_, row, WorkFolder(), 0, found);
        if (path.isEmpty()) return 0;
    }
    // Success is -1 and failure 0, so callers test for non-zero and not for a positive value.
    return -1;
}

int OutMailCommands::OutMailCopyToBox(int kind, int menuIndex) {
    const bool toReceive = menuIndex == kToReceive;
    const int box = toReceive ? MailBoxes::kReceive : MailBoxes::kSend;
    const int sendFlag = toReceive ? 0 : 1;
    Table* boxTable = TableList(box);
    if (!boxTable) return 0;
    // The total is the row count of the whole list because the loop steps once per row, selected
    // or not: with 3 of 200 rows selected the progress still runs to 200.
    StoreCall::ProgressStart(QString::number(list_.rowCount()),
                             (toReceive ? QStringLiteral("受信") : QStringLiteral("送信")) +
                                 QStringLiteral("ホルダーへインポート中"));
    int copied = 0;
    int foundBox = -1;
    for (int row = 1; row <= list_.rowCount(); ++row) {
        StoreCall::ProgressStep(list_.cell(row, MailRow::kTitle));
        if (list_.isSelected(row)) {
            // Cleared for each mail, or a box found for an earlier one would be reported for this
            // one.
            foundBox = -1;
            const QString path = OutMailExtract::Extract(kind, list_, row, MailBoxPath(box), -1, foundBox);
            // An empty path has two meanings, told apart by foundBox: still -1 means the mail
            // could not be read, another value is the box that already holds it. Either way the
            // user gets a message and the loop goes on with the next row.
            if (path.isEmpty() && foundBox == -1) {
                MainProgramCall::MsgOk(QStringLiteral("【") + list_.cell(row, MailRow::kTitle) +
                                           QStringLiteral("】は、読み出せませんでした。"),
                                       3);
            } else if (path.isEmpty()) {
                MainProgramCall::MsgOk(QStringLiteral("【") + list_.cell(row, MailRow::kTitle) +
                                            QStringLiteral("】は、【") + FolderCaptionGet(foundBox) +
                                            QStringLiteral("】に登録されています。") + kOutMailNoticeTail,
                                        3);
            } else {
                ++copied;
                if (kind == NodeKinds::kPostPetBox) LVModule::MailPetInfoSet(list_, row, MailBoxPath(box), QString());
                const int added = LVModule::CopyRow(*boxTable, list_, row, 0, -1);
                if (added > 0) {
                    boxTable->setCell(added, MailRow::kState, QString());
                    // The number is stored with a leading space, so box 2 would become " 2" and a
                    // plain text comparison with "2" would not match.
                    boxTable->setCell(added, MailRow::kOriginalBox, QLatin1Char(' ') + QString::number(box));
                    MailUserInfo info;
                    int userRow = 0;
                    TreeModule::SetMailUserColumns(info, *boxTable, added, userRow, sendFlag);
                    TableChangedFlags[box] = -1;
                }
            }
        }
        // Pending events are handled between rows, which keeps the window alive during a long
        // import. Their handlers can run in the middle of the loop, and the row count is read anew
        // on each turn.
        QCoreApplication::processEvents();
    }
    // The lists are saved and the tree's counts refreshed once after the loop, not per mail, and
    // not at all when no mail was extracted.
    if (copied > 0) {
        Housekeeping::MailListSave(0);
        TreeModule::BoxNodeCountsSet(tree_, toReceive ? MailBoxes::kReceive : MailBoxes::kSend);
    }
    return copied;
}

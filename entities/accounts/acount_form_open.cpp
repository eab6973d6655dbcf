/*
 * Loads the dialog's properties from the account table before Start runs. The account's own row
 * decides MailType; after that a child is exchanged for its master's row, so the options, ports,
 * login name, minutes and days come from the master. With no row found those properties keep what
 * the form already held.
 */
#include "entities/accounts/acount_form_open.h"

#include "entities/accounts/acount_form.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"

void AcountFormFill(AcountForm& form, int mode, const QString& aid) {
    form.AcountID = aid;
    const Table* acounts = TableList(MailBoxes::kAcounts);
    const bool existing = acounts && LVBaseModule::CellNumber(aid) > 0;
    int row = existing ? LVBaseModule::FindRow(*acounts, AcountRow::kAcountId, aid, 0) : 0;
    form.MailType = row > 0 && acounts->cell(row, AcountRow::kPostPet) == QLatin1String("P") ? 1 : 0;
    // A master number of 0 marks a master; any other number leads to the master's row. When that
    // search gives 0, the copying below is skipped.
    if (row > 0) {
        const QString master = acounts->cell(row, AcountRow::kMaster);
        if (LVBaseModule::CellNumber(master) != 0)
            row = LVBaseModule::FindRow(*acounts, AcountRow::kAcountId, master, 0);
    }
    if (row > 0) {
        form.ASetUpMode = int(LVBaseModule::CellNumber(acounts->cell(row, AcountRow::kSettingInfo)));
        form.SMTPPortNo = acounts->cell(row, AcountRow::kSmtpPortNo);
        form.POP3PortNo = acounts->cell(row, AcountRow::kPop3PortNo);
        form.MyAcountName(int(LVBaseModule::CellNumber(acounts->cell(row, AcountRow::kAcountUseFlag))),
                          acounts->cell(row, AcountRow::kAcountName));
        form.setMyPOPbeforeSMTPtime(acounts->cell(row, AcountRow::kPbsTime));
        form.setMyMailKeepDays(acounts->cell(row, AcountRow::kKeepDays));
    }
    // Emptied on every path, so no name from an earlier fill stays in the form.
    form.MySMTPName.clear();
    form.MyPOP3Name.clear();
    form.MyDomainName.clear();
    form.MyUserName.clear();
    form.MailID.clear();
    form.MailerNicName.clear();
    form.EditMode = mode;
}

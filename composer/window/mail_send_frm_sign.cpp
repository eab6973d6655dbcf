// The signature files a compose window edits and the reply prefix in front
// of the answered mail's lines.
#include "composer/rules/file_text.h"
#include "composer/window/compose_texts.h"
#include "composer/window/mail_send_frm.h"
#include "foundation/files/base_file_data.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "maillib/rows/row_addresses.h"

#include <QDir>
#include <QFileInfo>

namespace ComposeWindow {

// Index 0 gives the common file; any other index gives the file of the shown sender's account,
// named by its account id. A sender without an account row falls back to the common file. The call
// can create the account's file, but with an empty or unreadable common file the returned path may
// not exist yet.
QString MailSendFrm::GetSignFileName(int index) {
    const QString common = ProgramFolder() + QString::fromUtf16(Texts::kCommonSignFile);
    if (index == 0) return common;
    const int row = LVModule::AcountRowFind(AllDEF::MailAddressGet(ShownSender(), 0), 1);
    const Table* acounts = TableList(MailBoxes::kAcounts);
    if (row <= 0 || !acounts) return common;
    const QString path = SignFolder() + QString::fromUtf16(Texts::kSignPrefix) +
                         LVBaseModule::GetCell(*acounts, row, AcountRow::kAcountId) +
                         QString::fromUtf16(Texts::kSignSuffix);
    if (!QFileInfo::exists(path)) {
        // A new account's signature starts as the common one.
        QByteArray bytes;
        if (BaseModule::MyFileRead(common, bytes) && !bytes.isEmpty()) {
            QDir().mkpath(SignFolder());
            BaseModule::MyFileWrite(path, bytes);
        }
    }
    return path;
}

void MailSendFrm::SignEdit(int index) {
    const QString path = GetSignFileName(index);
    if (links_.editTextFile) links_.editTextFile(path);
}

void MailSendFrm::SignInsert(int index) {
    // The clipboard's text is kept here and put back after the paste, so inserting a signature
    // does not cost the user what was copied.
    const QString saved = links_.clipboardText ? links_.clipboardText() : QString();
    // A missing signature inserts the empty line alone.
    const QString text = Texts::CrLf() + ComposeAids::FileTextGet(GetSignFileName(index));
    if (links_.setClipboardText) links_.setClipboardText(text);
    editor_.pasteText(text);
    if (links_.setClipboardText) links_.setClipboardText(saved);
}

// Only -1 opens the dialog; other values apply the current settings again. An empty answer leaves
// the settings and the quoted lines alone.
void MailSendFrm::RepMojiChg(int askMode) {
    if (askMode == -1) {
        if (!links_.repSetDialog) return;
        const QString answer = links_.repSetDialog(Settings.PrefixKind, Settings.PrefixSeparator);
        if (answer.isEmpty()) return;
        // The first character is the kind and the rest the separator: "1> " gives kind 1 and
        // separator "> ". A first character that is no digit gives kind 0.
        Settings.PrefixKind = answer.left(1).toInt();
        Settings.PrefixSeparator = answer.mid(1);
    }
    applyQuotePrefix();
}

}  // namespace ComposeWindow

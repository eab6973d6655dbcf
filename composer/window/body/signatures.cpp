#include "composer/window/body/signatures.h"

#include "composer/rules/file_text.h"
#include "composer/window/compose_texts.h"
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

QString Signatures::fileName(int index, const QString& senderText) const {
    const QString common = ProgramFolder() + QString::fromUtf16(Texts::kCommonSignFile);
    if (index == 0) return common;
    const int row = LVModule::AcountRowFind(AllDEF::MailAddressGet(senderText, 0), 1);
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

void Signatures::edit(const QString& path) const {
    if (links_.editTextFile) links_.editTextFile(path);
}

void Signatures::insert(const QString& path) const {
    const QString saved = links_.clipboardText ? links_.clipboardText() : QString();
    // A missing signature inserts the empty line alone.
    const QString text = Texts::CrLf() + ComposeAids::FileTextGet(path);
    if (links_.setClipboardText) links_.setClipboardText(text);
    editor_.pasteText(text);
    if (links_.setClipboardText) links_.setClipboardText(saved);
}

}  // namespace ComposeWindow

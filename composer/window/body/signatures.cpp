#include "composer/window/body/signatures.h"

#include "composer/rules/file_text.h"
#include "composer/window/compose_texts.h"
#include "foundation/files/base_file_data.h"
#include "foundation/files/program_folder.h"
#include "foundation/files/write_cause.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "maillib/rows/row_addresses.h"
#include "platform/atomic_file.h"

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
        // A new account's signature starts as the common one. One that
        // could not be made is told with its cause: the family would edit a
        // file that is not there, or miss the signature in the mail.
        QByteArray bytes;
        if (BaseModule::MyFileRead(common, bytes) && !bytes.isEmpty()) {
            QDir().mkpath(SignFolder());
            const WriteResult written = AtomicFile::write(path, bytes);
            if (!written && links_.msgOk) links_.msgOk(WriteCause::Told(T(Texts::kSignNotMade) + path, written.error()));
        }
    }
    return path;
}

QString Signatures::fileToInsert(int index, const QString& senderText) const {
    // An account's signature that could not be made (told) is the common one
    // it would have started as.
    const QString path = fileName(index, senderText);
    return QFileInfo::exists(path) ? path : fileName(0, senderText);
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

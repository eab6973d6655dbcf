/*
 * Joins the rows of a mail table into one Japanese text and wraps it in a companion record for the
 * Speak channel word.
 */
#include "maillib/rows/speak_summary.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"

namespace LVBaseModule {

QString SpeakMailSummary(const Table& table) {
    const int n = table.rowCount();
    QString text;
    if (n == 0) {
        text = QStringLiteral("メールはありません。");
    } else {
        // A single mail skips the count and starts at 1件目.
        if (n >= 2) text = QString::number(n) + QStringLiteral("件のメールがあります。");
        for (int i = 1; i <= n; ++i) {
            const QString from = GetCell(table, i, MailRow::kFrom);
            QString sender = AllDEF::AddressNameGet(from);
            // When AddressNameGet finds no name, the whole From cell is read out instead.
            if (sender.isEmpty()) sender = from;
            text += QString::number(i) + QStringLiteral("件目の差出人は、") + sender + QStringLiteral("です。タイトルは") +
                    GetCell(table, i, MailRow::kTitle) + QStringLiteral("です。");
        }
    }
    CompanionRecord record;
    // The record carries the spoken text in its FilePath field, so no path stands there.
    record.FilePath = text;
    record.Mode = 1;
    return QOR_Module::CompanionRecordMake(ChannelWord::Speak, record);
}

}  // namespace LVBaseModule

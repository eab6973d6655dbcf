/*
 * Turns the stored text of one mail into an HTML page. The two paths are settled first, then the
 * template and the cells of the mail's row fill one record, and TextToHtml writes the page from
 * that record. The result is read from the disk afterwards.
 */
#include "store/export/export_mail_text.h"

#include "foundation/files/base_files.h"
#include "foundation/files/plain_file_name.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_store.h"
#include "maillib/companions/record_senders.h"
#include "maillib/html/text_to_html.h"

namespace TreeModule {

std::int16_t ExportMailText(const Table& table, int row, const QString& msid, const QString& textFile,
                            const QString& htmlFile, int force) {
    // msid becomes part of a path only when one of the file names is left empty, so only then must
    // it be a plain name.
    if ((textFile.isEmpty() || htmlFile.isEmpty()) && !PlainFileName::IsPlain(msid)) return 0;
    const QString text = textFile.isEmpty() ? WorkFolder() + msid + QStringLiteral(".txt") : textFile;
    const QString html = htmlFile.isEmpty() ? WorkFolder() + msid + QStringLiteral(".htm") : htmlFile;
    if (!BaseModule::FileExists(text)) return 0;
    // A page already there counts as success; later changes to the row or template reach it only
    // with force -1.
    if (force != -1 && BaseModule::FileExists(html)) return -1;

    HtmlChngeModule::HtmlChgRecord record;
    HtmlChngeModule::TemplateParts parts;
    HtmlChngeModule::HtmlTemplateRead(TemplateFileName(), parts);
    record.TemplatePart = parts;
    record.HTMLInfo = Companions::MailRowHtmlInfo(table, row);
    HtmlChngeModule::HTMLInfoSet(record);
    record.TitleText = LVBaseModule::GetCell(table, row, MailRow::kTitle);
    record.SenderText = LVBaseModule::GetCell(table, row, MailRow::kFrom);
    // The cell holds the machine's local time already, as the list shows it.
    record.DateLine = LVBaseModule::GetCell(table, row, MailRow::kDate);
    record.TextFile = text;
    record.HtmlFile = html;
    HtmlChngeModule::TextToHtml(record, -1);
    return BaseModule::FileExists(html) ? -1 : 0;
}

}  // namespace TreeModule

/*
 * Turns a stored page file into the copy a browser loads: its size is checked, it is read and
 * decoded from Shift-JIS, the rules are applied, the new length is checked, and the result is
 * written. Any step that fails returns early with the file name still empty. A caller then asks
 * tooLong() to tell an oversized page from one that could not be read or written.
 */
#include "maillib/mime/given_page.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/files/write_cause.h"
#include "foundation/truth.h"
#include "maillib/html/html_page_rules.h"
#include "maillib/literal_text.h"
#include "maillib/mime/mime_texts.h"
#include "maillib/mime/pane_text.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"

#include <QByteArray>
#include <QFileInfo>

namespace MailEasyOutModule {

bool GivenPage::tooLong() const { return bytes > kMostShownPageBytes; }

QString GivenPageFile(const QString& pageFile) { return pageFile + QStringLiteral(".shown.html"); }

GivenPage PageGiven(const QString& pageFile) {
    GivenPage given;
    const QFileInfo info(pageFile);
    // A missing file, or a folder of that name, leaves bytes at 0, so tooLong() is false for it.
    if (!info.isFile()) return given;
    given.bytes = info.size();
    if (given.tooLong()) return given;
    QByteArray bytes;
    if (BaseModule::MyFileRead(pageFile, bytes) != kTrue) return given;
    const QString page = Cp932::decode(bytes);
    const QString shown = HtmlPageRules::Applied(page);
    // Counted as the page file counts it: the rules add and leave out tags.
    given.bytes = Cp932::encodedSize(shown);
    if (given.tooLong()) return given;
    const QString file = GivenPageFile(pageFile);
    const WriteResult written = AtomicFile::write(file, QByteArray("\xEF\xBB\xBF") + shown.toUtf8());
    if (!written) {
        LogFileFailure(WriteCause::Told(LiteralText(MimeTexts::kPageNotGiven) + file, written.error()));
        return given;
    }
    given.file = file;
    return given;
}

}  // namespace MailEasyOutModule

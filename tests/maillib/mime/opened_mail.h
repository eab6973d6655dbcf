// Opens a mail file the way the windowless callers do (display files only)
// and collects what the open left in the work folder.
#pragma once

#include "foundation/channel/companion_record.h"
#include "foundation/tables/table.h"
#include "maillib/mime/display_files.h"
#include "tests/support/temp_program_folder.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace mimetest {

struct OpenedMail {
    int result = 0;
    MailEasyOutModule::MailViewRecord view;
    CompanionRecord record;
    std::unique_ptr<Table> parts = std::make_unique<Table>();
    QByteArray txt;
    QByteArray html;
    QByteArray inf;
    bool txtExists = false;
    bool htmlExists = false;
    bool infExists = false;
};

// Writes mail under folder as "受信/" + name and opens it.
OpenedMail OpenMail(const kivotest::TempProgramFolder& folder, const QByteArray& mail,
                    const QString& name = QStringLiteral("0123456789abcdef0123456789abcdef"));
// Opens a mail file that is already there; setUp may change the record
// before the open (a bound, a cancel).
OpenedMail OpenMailFile(const QString& path,
                        const std::function<void(MailEasyOutModule::MailViewRecord&)>& setUp = {});

// The table-file line of one part row, as the ".inf" holds it (CP932).
QByteArray InfLine(const QStringList& cells);

}  // namespace mimetest

// A station for the import tests: the mail boxes and the account table of
// registration, a loaded mailbox window whose open dialog and box question
// answer what the test says, and the index saves counted.
#pragma once

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/store/store_window.h"

#include <QDir>
#include <QFile>

namespace kivotest {

class ImportTestWindow : public LoadedTreeWindow {
public:
    QString chooseImportFiles(const QString& folder) override {
        calls << QStringLiteral("open ") + folder;
        return dialogAnswer;
    }
    int askButtons(const QString& text, const QStringList& captions) override {
        calls << QStringLiteral("ask ") + text + u' ' + captions.join(u'|');
        return boxAnswer;
    }

    QString dialogAnswer;
    int boxAnswer = 2;
};

class ImportStation {
public:
    ImportStation() { QDir().mkpath(WorkFolder()); }

    // A mail from sender with a subject, as a file under "in/" (or a sub-folder).
    QString mailFile(const QString& name, const QString& from, const QString& subject,
                     const QByteArray& body = "body\r\n") {
        const QByteArray mail = "From: " + from.toLatin1() + "\r\nTo: family@example.jp\r\nSubject: " +
                                subject.toLatin1() + "\r\nDate: Tue, 1 Dec 2026 10:00:00 +0900\r\n\r\n" + body;
        boxes.folder().put(QStringLiteral("in/") + name, mail);
        return boxes.folder().file(QStringLiteral("in/") + name);
    }

    // The titles of a table's rows, in order.
    static QStringList titles(const Table& table) {
        QStringList list;
        for (int r = 1; r <= table.rowCount(); ++r) list << table.cell(r, MailRow::kTitle);
        return list;
    }

    // What WORK holds besides files a test put there.
    static QStringList workEntries() {
        return QDir(WorkFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    StationBoxes boxes;
    ImportTestWindow window;
    int saves = 0;

private:
    StorePortsScope counted_{[this](StorePorts& ports) { ports.mailListSave = [this](int) { ++saves; }; }};
};

}  // namespace kivotest

/*
 * Opens a mail through MailFileOpen without a window and gathers the outcome for the tests.
 * OpenMail writes the mail and hands its path to OpenMailFile, which prepares the view, opens it
 * and reads back the files the view then names. InfLine builds a line to compare with one of them.
 */
#include "tests/maillib/mime/opened_mail.h"

#include "platform/cp932.h"

#include <QFile>
#include <QFileInfo>

namespace mimetest {

namespace {

QByteArray contents(const QString& path, bool& exists) {
    QFile file(path);
    exists = !path.isEmpty() && file.open(QIODevice::ReadOnly);
    return exists ? file.readAll() : QByteArray();
}

}  // namespace

OpenedMail OpenMailFile(const QString& path,
                        const std::function<void(MailEasyOutModule::MailViewRecord&)>& setUp) {
    OpenedMail opened;
    opened.view.SrcFile = path;
    opened.view.NoUI = -1;
    // The view only borrows the table. OpenedMail owns it on the heap, so the pointer still holds
    // when the result is moved.
    opened.view.TmpList = opened.parts.get();
    // Runs after the settings above, so it can override them.
    if (setUp) setUp(opened.view);
    opened.result = MailEasyOutModule::MailFileOpen(opened.view, opened.record);
    opened.txt = contents(opened.view.TxtFile, opened.txtExists);
    opened.html = contents(opened.view.HtmlFile, opened.htmlExists);
    opened.inf = contents(opened.view.InfFile, opened.infExists);
    return opened;
}

OpenedMail OpenMail(const kivotest::TempProgramFolder& folder, const QByteArray& mail, const QString& name) {
    folder.put(QStringLiteral("受信/") + name, mail);
    return OpenMailFile(folder.file(QStringLiteral("受信/") + name));
}

QByteArray InfLine(const QStringList& cells) {
    QString line;
    for (const QString& cell : cells) {
        // The line is empty only before the first cell, since even an empty cell adds its quotes.
        if (!line.isEmpty()) line += u',';
        line += u'"' + cell + u'"';
    }
    return Cp932::encode(line + QStringLiteral("\r\n"));
}

}  // namespace mimetest

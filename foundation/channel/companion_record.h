// The record of mail work that the main program and the companions exchange
// ("Mail", "Send", "Speak" lines): ten fields on the channel; the others never
// travel: three the mail reader fills, and the input of the composer's mail
// writer (Message-Id, body, HTML mode).
#pragma once

#include <QString>
#include <QtGlobal>

struct CompanionRecord {
    QString Kind;
    QString DateText;
    QString FilePath;
    QString FromText;
    QString ExtraText;
    QString ToText;
    QString CcText;
    QString SubjectText;
    QString SenderAddress;
    QString OptionText;
    qint16 BoxNo = 0;
    qint16 SentFlag = 0;
    qint16 Mode = 0;
    QString MessageIdText;
    QString BodyText;
    qint16 HtmlFlag = 0;
};

// The record of mail work that the main program and the companions exchange
// ("Mail", "Send", "Speak" lines): ten fields on the channel, three more that
// only the mail reader fills and that never travel.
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
};

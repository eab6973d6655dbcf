// The channel between the station's programs: slots, the main program's view
// of them, and the words that open a line.
#pragma once

#include <QString>
#include <QtGlobal>

// Every program owns one fixed slot; the slot also tells a receiver who sent.
enum ChannelSlot : int {
    SlotMain = 0,     // KivoMail
    SlotMailH = 1,    // QOR_MailH, the viewer
    SlotMailS = 2,    // QOR_MailS, the composer
    SlotSock = 3,     // KivoSock, the socket engine
    SlotSpeak = 4,    // QOR_Speak
    SlotPopUp = 5,    // QOR_POPUP
    SlotFace = 6,     // QOR_Face
    SlotMopsel = 7,   // Mopsel
    SlotWandrel = 8,  // Wandrel
};
constexpr int kChannelSlotCount = 9;

// The main program's state of each slot.
enum SlotState : qint16 {
    SlotStateNone = 0,    // not known to run
    SlotStateWait = 1,    // a message went out and no answer has come
    SlotStateActive = 2,  // the program answered
};

namespace ChannelWord {

inline const QString Active = QStringLiteral("Active");
inline const QString Quit = QStringLiteral("Quit");
inline const QString Ack = QStringLiteral("Ack");
inline const QString Tran = QStringLiteral("Tran");
inline const QString Command = QStringLiteral("Command");
inline const QString SendMail = QStringLiteral("SendMail");
inline const QString Mail = QStringLiteral("Mail");
inline const QString Send = QStringLiteral("Send");
inline const QString Speak = QStringLiteral("Speak");
inline const QString PopUp = QStringLiteral("PopUp");
inline const QString All = QStringLiteral("All");
inline const QString PostPet = QStringLiteral("PostPet");
inline const QString Wandrel = QStringLiteral("Wandrel");
inline const QString PostPetEdit = QStringLiteral("PostPetEdit");
inline const QString Continue = QStringLiteral("Continue");

// Sent to the viewer when the user has no HTML-conversion code of his own;
// the renderer's default definition (maillib/html/html_texts.h tells it).
inline const QString DefaultHtmlInfo =
    QStringLiteral("ACEGHJklmqrs123+MNOQSU+WYLACEGHJdf745698+011110");

}  // namespace ChannelWord

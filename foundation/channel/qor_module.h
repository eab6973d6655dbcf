// The channel module every program links: wraps the message service, splits
// lines into fields and writes and reads the companion record. Every wrapper
// reports failure as false and never throws.
#pragma once

#include "foundation/channel/companion_record.h"

#include <QString>
#include <QStringList>

class KivoMapWindow;

namespace QOR_Module {

bool ChannelCreate();
bool ChannelUseSet(int slot, KivoMapWindow* window);
bool ChannelClose(int slot);

// Sends the text as CP932 bytes; an empty text is not sent and gives false.
bool ChannelDataSet(int ownSlot, const QString& text, int targetSlot);

// Takes the line waiting from keyCode's slot ("" when none). With asText 1 the
// bytes are decoded from CP932, otherwise each byte becomes one character.
// The chunks of a long line (line_chunks.h) are held and answered "Ack"
// here, and give ""; the chunk that completes the line gives the whole line.
QString ChannelDataGet(int keyCode, int& senderSlot, int asText);

// Empties every slot, then fills them from the first with the fields of text;
// fields beyond the last slot are dropped. The separator is matched exactly.
void FieldSplit(const QString& text, QStringList& fields, const QString& separator);

// Splits at TAB into at most `parts` fields (at least 1); the last keeps the
// rest of the line with its TABs. Linear in the line's length.
QStringList SplitKeepingRest(const QString& line, int parts);

// The leading decimal number of a field (after blanks, with a sign); 0 when
// the text has none.
int LeadingNumber(const QString& text);

// kind, then FilePath .. SentFlag joined by TAB.
QString CompanionRecordMake(const QString& kind, const CompanionRecord& record);

// Reads a record line. With mode -1 the Mode field comes from the line,
// otherwise the given mode is stored and the line's is ignored.
void CompanionRecordRead(const QString& text, CompanionRecord& record, int mode);

// Where the main program's receiver puts a line (by its first two letters,
// and for unknown words by the sender's slot).
enum class MainLineRoute {
    Active,    // "Ac": Active or Ack
    Quit,      // "Qu"
    Tran,      // "Tr": relay the record
    PostPet,   // "Po": PostPetEdit
    Wandrel,   // "Wa": desktop pet request
    Internal,  // "Se", "In", "Co", "Fl": companion request ring
    Engine,    // any other line from the socket engine: engine ring
    Dropped,   // any other line from any other slot
};
MainLineRoute MainLineRouteOf(const QString& text, int senderSlot);

// The sender's slot state after a line of that route (unchanged when dropped).
qint16 SlotStateAfter(MainLineRoute route, qint16 current);

}  // namespace QOR_Module

/*
 * Carries lines over the channel and takes them apart into fields, numbers, records and routes.
 * Sending encodes a line as CP932; receiving decodes it and passes it through one shared joiner,
 * which gives a long line back only with its last chunk. ChannelUseSet remembers the slot that
 * ChannelDataGet falls back on outside a delivery, so registration comes first.
 */
#include "foundation/channel/qor_module.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/line_chunks.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/cp932.h"
#include "platform/kivo_map.h"

#include <limits>

namespace QOR_Module {

namespace {

const QString kTab = QStringLiteral("\t");

// The chunks of one line arrive in separate calls, so the joiner has to outlive each of them.
LineChunks::Joiner& joiner() {
    static LineChunks::Joiner j;
    return j;
}

// The slot this program registered last: the receiver of lines taken outside
// a key-down.
int registeredSlot = -1;

// Clamps where a plain cast would wrap: "70000" gives 32767, not 4464.
qint16 asInt16(const QString& text) {
    const int n = LeadingNumber(text);
    return qint16(std::clamp(n, int(std::numeric_limits<qint16>::min()),
                             int(std::numeric_limits<qint16>::max())));
}

}  // namespace

bool ChannelCreate() { return KivoMapCreate() != 0; }

bool ChannelUseSet(int slot, KivoMapWindow* window) {
    // A failed registration leaves the slot remembered before in place.
    if (KivoMapUseSet(slot, window) == 0) return false;
    registeredSlot = slot;
    return true;
}

bool ChannelClose(int slot) {
    // Half-received lines go even when the close fails, so no later chunk is joined to them.
    joiner().dropFor(slot);
    return KivoMapClose(slot) != 0;
}

bool ChannelDataSet(int ownSlot, const QString& text, int targetSlot) {
    if (text.isEmpty()) return false;
    return KivoMapDataSet(ownSlot, Cp932::encode(text), targetSlot) != 0;
}

QString ChannelDataGet(int keyCode, int& senderSlot, int asText) {
    // The first call, without a buffer, asks for the size; the second fetches the bytes, and a
    // different size then counts as nothing received.
    const int size = KivoMapDataGet(keyCode, &senderSlot, nullptr);
    if (size <= 0) return {};
    QByteArray bytes(size, Qt::Uninitialized);
    if (KivoMapDataGet(keyCode, &senderSlot, bytes.data()) != size) return {};
    const QString message = asText == 1 ? Cp932::decode(bytes) : QString::fromLatin1(bytes);
    const int delivering = KivoMapDeliveringSlot();
    const int receiver = delivering >= 0 ? delivering : registeredSlot;
    bool held = false;
    QString line = joiner().take(receiver, senderSlot, message, held);
    // The sender waits for an answer to each chunk; the program answers the
    // whole line itself.
    if (held && receiver >= 0) ChannelDataSet(receiver, ChannelWord::Ack, senderSlot);
    // Empty for a held chunk too, which has already been answered above.
    return line;
}

void FieldSplit(const QString& text, QStringList& fields, const QString& separator) {
    // The caller's list size sets how many fields are read, and old values never survive. With two
    // fields, "a", TAB, "b", TAB, "c" gives "a" and "b", and "c" is dropped.
    for (QString& s : fields) s.clear();
    if (text.isEmpty() || fields.isEmpty()) return;
    qsizetype from = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // An empty separator would match at every position; taken as not found, it leaves the
        // whole text in the first field.
        const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator, from);
        if (at < 0) {
            fields[i] = text.mid(from);
            return;
        }
        fields[i] = text.mid(from, at - from);
        from = at + separator.size();
    }
}

QStringList SplitKeepingRest(const QString& line, int parts) {
    QStringList fields;
    qsizetype from = 0;
    // The last field keeps its TABs: "a", TAB, "b", TAB, "c" in 2 parts gives "a" and "b", TAB,
    // "c". A line with fewer TABs gives fewer fields, so check the size before indexing.
    while (fields.size() + 1 < std::max(parts, 1)) {
        const qsizetype at = line.indexOf(QLatin1Char('\t'), from);
        if (at < 0) break;
        fields << line.mid(from, at - from);
        from = at + 1;
    }
    fields << line.mid(from);
    return fields;
}

// Reads "  -12abc" as -12, and a text without leading digits as 0.
int LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 n = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        n = n * 10 + (text[i].unicode() - '0');
        // Capping after each digit keeps n * 10 far inside qint64 however long the number is. The
        // lowest result is therefore -2147483647.
        if (n > std::numeric_limits<int>::max()) n = std::numeric_limits<int>::max();
    }
    return int(negative ? -n : n);
}

QString CompanionRecordMake(const QString& kind, const CompanionRecord& record) {
    // The order must match the indexes in CompanionRecordRead. The kind sent is the argument, not
    // record.Kind.
    const QStringList fields{kind,
                             record.FilePath,
                             QString::number(record.BoxNo),
                             record.SenderAddress,
                             QString::number(record.Mode),
                             record.OptionText,
                             record.ToText,
                             record.FromText,
                             record.ExtraText,
                             QString::number(record.SentFlag)};
    return SockProtocol::Line(fields);
}

void CompanionRecordRead(const QString& text, CompanionRecord& record, int mode) {
    // Fields missing from the line read as empty or 0. Record members without an index below, such
    // as CcText and BodyText, keep what the caller had in them.
    QStringList f(17);
    FieldSplit(text, f, kTab);
    record.Kind = f[0];
    record.FilePath = f[1];
    record.BoxNo = asInt16(f[2]);
    record.SenderAddress = f[3];
    // -1 takes the mode from the line; any other value replaces it.
    record.Mode = mode == -1 ? asInt16(f[4]) : qint16(mode);
    record.OptionText = f[5];
    record.ToText = f[6];
    record.FromText = f[7];
    record.ExtraText = f[8];
    record.SentFlag = asInt16(f[9]);
}

MainLineRoute MainLineRouteOf(const QString& text, int senderSlot) {
    const QString first = text.section(kTab, 0, 0).trimmed();
    // Two letters decide, case included: "Active" and "Ack" both give Active, "Send" and
    // "SendMail" both Internal. A new word must not share its first two letters with a word of
    // another route.
    const QStringView lead = QStringView(first).left(2);
    if (lead == u"Ac") return MainLineRoute::Active;
    if (lead == u"Qu") return MainLineRoute::Quit;
    if (lead == u"Tr") return MainLineRoute::Tran;
    if (lead == u"Po") return MainLineRoute::PostPet;
    if (lead == u"Wa") return MainLineRoute::Wandrel;
    if (lead == u"Se" || lead == u"In" || lead == u"Co" || lead == u"Fl")
        return MainLineRoute::Internal;
    // Other words, such as "Mail", count only when the socket engine sent them.
    return senderSlot == SlotSock ? MainLineRoute::Engine : MainLineRoute::Dropped;
}

qint16 SlotStateAfter(MainLineRoute route, qint16 current) {
    switch (route) {
    case MainLineRoute::Quit: return SlotStateNone;
    // A dropped line proves nothing about its sender's state; any other line except Quit marks the
    // sender as running.
    case MainLineRoute::Dropped: return current;
    default: return SlotStateActive;
    }
}

}  // namespace QOR_Module

// The message service between the station's programs (in place of the
// support library's shared-memory area). Each program holds one slot; a line
// sent to a slot reaches the window registered for it as a key-down whose key
// code is the sender's slot, and KivoMapDataGet then takes the waiting bytes.
//
// Inside: a private channel folder per user and program folder, a lock file
// per slot held with flock while a program holds the slot (a killed holder
// frees it at once), and a Unix socket per slot for delivery. Only messages
// from our own user id are taken. Several messages may wait; the bytes travel
// unchanged. Results are non-zero for success, as the callers expect.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>

#include <sys/types.h>

// The receiving window of a slot.
class KivoMapWindow : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A line from keyCode's slot waits; take it with KivoMapDataGet(keyCode, ...).
    void keyDown(int keyCode);
    // A communication-log frame arrived (the engine's log lines).
    void logArrived(int senderSlot, QByteArray bytes);
};

// Highest slot number the service accepts.
constexpr int kKivoMapMaxSlot = 31;

// Creates (or opens) the channel folder of this program folder.
int KivoMapCreate();

// Takes the slot for window; 0 when another live program holds it. The slot
// is released when the window is destroyed.
int KivoMapUseSet(int slot, KivoMapWindow* window);

// Hands the bytes to the holder of targetSlot as a line from senderSlot. When
// the receiver has no room the sender's events go on while it waits; a line
// the receiver takes nothing of for 5 s is dropped, logged, and gives 0.
int KivoMapDataSet(int senderSlot, QByteArrayView bytes, int targetSlot);

// Hands a communication-log frame to the holder of targetSlot.
int KivoMapLogSet(int senderSlot, QByteArrayView bytes, int targetSlot);

// With buffer null: the byte count of the oldest line waiting from keyCode's
// slot (0 = none). With a buffer of that size: copies the bytes (no
// terminator), stores the sender's slot, and removes the line.
int KivoMapDataGet(int keyCode, int* senderSlot, char* buffer);

// The slot whose key-down runs now (the receiving slot of the line being
// taken); -1 outside a key-down.
int KivoMapDeliveringSlot();

// Non-zero while a live program holds the slot.
int KivoMapActiveChk(int slot);

// Releases the slot; lines still waiting for it are dropped.
int KivoMapClose(int slot);

// Tests only: the user id whose messages are taken (default: our own).
void KivoMapTrustUidForTest(uid_t uid);

// Tests only: how long a line may wait for room before it is dropped.
void KivoMapStallLimitForTest(int milliseconds);

// Event sounds: the file of the sound table ("wavinfo.ini") that an event
// plays, and the output that plays it.
#pragma once

#include <QString>

// Where sounds go: the store's ports hold one over the audio devices;
// without one nothing plays.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual bool deviceAvailable() = 0;
    // Starts playing the file and returns at once.
    virtual void play(const QString& path) = 0;
};

namespace TreeModule {

// The WAVID text of an event at an hour: 1 to 3 the greeting (0001 from 4 to
// 11 h, 0002 from 12 to 19 h, 0003 otherwise), 4 and 5 the exit (0005 from 0
// to 4 h, else 0004), 6 new mail, 7 acknowledgement and 100 to 123 the hourly
// chime as their number "0000"; "" for any other event.
QString EventSoundId(int event, int hour);
// The sound file of an event at an hour: the row of the sound table with that
// WAVID, switched on (ﾓｰﾄﾞ above 0), its file existing (a name without a
// folder lies in the sound folder); "" otherwise.
QString EventSoundFile(int event, int hour);
// Plays the event's sound of the present hour, when the option "Wave使用" is
// on and a device exists; a newer sound cuts one still playing.
void PlayEventSound(int event);
// Whether an output is installed and has a device to play on.
bool SoundDeviceAvailable();

}  // namespace TreeModule

/*
 * Turns an event number and an hour into a sound ID, looks that ID up in the shared sound table,
 * and plays the file found there. Each stage answers with an empty text when it has nothing, and
 * PlayEventSound then stays silent.
 */
#include "store/sound/event_sound.h"

#include "foundation/channel/qor_module.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/rows/wav_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/station_clock.h"
#include "maillib/companions/main_options.h"
#include "store/ports.h"

#include <QDir>

namespace TreeModule {

namespace {
constexpr int kFirstChime = 100;
constexpr int kLastChime = 123;
}  // namespace

// Events 1 to 3 share one choice by hour: at 23 or at 2 o'clock neither range fits, so id is 3 and
// the text "0003".
QString EventSoundId(int event, int hour) {
    int id = 0;
    if (event >= 1 && event <= 3) id = hour >= 4 && hour <= 11 ? 1 : (hour >= 12 && hour <= 19 ? 2 : 3);
    // The exit's night sound is 0005 for either exit event: counting up from
    // 5 would name the new-mail sound.
    else if (event == 4 || event == 5) id = hour <= 4 ? 5 : 4;
    else if (event == 6 || event == 7 || (event >= kFirstChime && event <= kLastChime)) id = event;
    if (id == 0) return {};
    // Padded to four digits to match the table's ID text: 7 gives "0007", 100 gives "0100".
    return QStringLiteral("%1").arg(id, 4, 10, QLatin1Char('0'));
}

QString EventSoundFile(int event, int hour) {
    const Table* sounds = SharedWavList();
    const QString id = EventSoundId(event, hour);
    if (!sounds || id.isEmpty()) return {};
    const int row = LVBaseModule::FindRow(*sounds, WavRow::kWavId, id, 0);
    // A missing row and a row switched off end alike, without a sound.
    if (row < 1 || QOR_Module::LeadingNumber(sounds->cell(row, WavRow::kMode)) <= 0) return {};
    QString file = sounds->cell(row, WavRow::kFileName);
    if (file.isEmpty()) return {};
    if (QDir::isRelativePath(file)) file = SoundFolder() + file;
    return BaseModule::FileExists(file) ? file : QString();
}

bool SoundDeviceAvailable() {
    SoundOutput* output = InstalledStorePorts().sound;
    return output && output->deviceAvailable();
}

void PlayEventSound(int event) {
    // Passing this check also proves that a sound output is installed, which the play call below
    // relies on.
    if (MainOptions::Current().wave == 0 || !SoundDeviceAvailable()) return;
    const QString file = EventSoundFile(event, StationClock::Now().time().hour());
    if (!file.isEmpty()) InstalledStorePorts().sound->play(file);
}

}  // namespace TreeModule

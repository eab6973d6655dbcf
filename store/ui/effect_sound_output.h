// Event sounds through Qt Multimedia: nothing plays where there is no audio
// output device.
#pragma once

#include "store/sound/event_sound.h"

#include <memory>

class QSoundEffect;

class EffectSoundOutput : public SoundOutput {
public:
    EffectSoundOutput();
    ~EffectSoundOutput() override;
    bool deviceAvailable() override;
    void play(const QString& path) override;

private:
    std::unique_ptr<QSoundEffect> effect_;
};

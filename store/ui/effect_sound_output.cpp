#include "store/ui/effect_sound_output.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

EffectSoundOutput::EffectSoundOutput() = default;
EffectSoundOutput::~EffectSoundOutput() = default;

bool EffectSoundOutput::deviceAvailable() { return !QMediaDevices::audioOutputs().isEmpty(); }

void EffectSoundOutput::play(const QString& path) {
    if (!deviceAvailable()) return;
    // One effect at a time: a new event sound cuts the one still playing.
    effect_ = std::make_unique<QSoundEffect>();
    effect_->setSource(QUrl::fromLocalFile(path));
    effect_->play();
}

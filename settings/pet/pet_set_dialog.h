// The desktop-pet settings dialog without its widgets: whether the pet is
// shown, its kind, size, place and two switches. 確定 stores what changed and
// tells the pet with one bit set. While the pet is switched off only the
// switch itself is stored, and the pet is told nothing but to hide when it
// was just switched off.
#pragma once

#include "settings/mailchk/mailchk_calls.h"

#include <QString>
#include <QStringList>

#include <functional>

struct ProxyOptions;

namespace PetMask {
constexpr int kStart = 229;  // start or restart with every value
constexpr int kHide = 256;
constexpr int kPlace = 0x20;
constexpr int kRoaming = 0x40;
constexpr int kFlicker = 0x80;
}  // namespace PetMask

class PetSetDialog {
public:
    static constexpr int kSizeMin = 2;
    static constexpr int kSizeMax = 30;

    // postPet: the PostPet client is installed (else only BEAR may be chosen).
    PetSetDialog(ProxyOptions& options, SettingsCalls calls, bool postPet);
    ~PetSetDialog();
    PetSetDialog(const PetSetDialog&) = delete;
    PetSetDialog& operator=(const PetSetDialog&) = delete;

    static const QStringList& Kinds();

    void start();
    void useClicked(bool checked);
    void followClicked(bool checked);
    void cornerChosen(int corner);
    void sizeTyped(const QString& text);
    // 確定: true when the dialog closes.
    bool confirm();

    bool use = false;
    QString kind;
    QString sizeText;
    int upDownPosition = 10;
    bool follow = false;  // カーソル自動追従モード
    int corner = 0;       // 1 to 4, 0 none chosen
    bool roaming = false, flicker = false;
    // Enabled states: the size and the three switches; the corner options.
    bool detailsEnabled = true;
    bool cornersEnabled = true;

private:
    void follow_();
    ProxyOptions& options_;
    SettingsCalls calls_;
    bool postPet_;
};

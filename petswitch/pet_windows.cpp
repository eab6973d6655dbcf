/*
 * Picks PostPet's windows out of the window system's list by matching their titles against caption
 * patterns. PostPetWindowsFind gathers the rows that PostPetWindowTest makes for each window, and
 * FirstPetWindow searches such rows for a pet.
 */
#include "petswitch/pet_windows.h"

#include "foundation/text/wildcard_match.h"
#include "petswitch/pexo_texts.h"
#include "platform/x11_windows.h"

namespace EmuWindowsModule {

namespace {

constexpr int kTitleRoom = 127;

QString cutAfterClose(const QString& title) {
    const qsizetype at = title.indexOf(QStringLiteral("）"));
    // A title without the bracket gives an empty caption, but its row is still kept with the
    // handle.
    return at < 0 ? QString() : title.left(at + 1);
}

}  // namespace

std::vector<FoundWindow> PostPetWindowTest(quint64 handle, const QString& title, bool visible, int mask) {
    std::vector<FoundWindow> rows;
    if (!visible) return rows;
    QString text = title.left(kTitleRoom).trimmed();
    if (text.isEmpty()) return rows;
    for (int i = 0; i < PexoTexts::kCaptionPatterns.size(); ++i) {
        // Bit i stands for pattern i: mask 9 tries patterns 0 and 3.
        if (!(mask & (1 << i))) continue;
        if (!AllDEF::WildcardMatch(text, PexoTexts::kCaptionPatterns[i])) continue;
        text = cutAfterClose(text);
        rows.push_back({handle, text});
    }
    return rows;
}

std::vector<FoundWindow> PostPetWindowsFind(int mask) {
    std::vector<FoundWindow> found;
    for (const X11Windows::TopWindow& w : X11Windows::ListWindows().windows) {
        std::vector<FoundWindow> rows = PostPetWindowTest(w.handle, w.title, w.visible, mask);
        found.insert(found.end(), rows.begin(), rows.end());
    }
    return found;
}

// The pointer leads into the caller's vector and is good only until that vector changes.
const FoundWindow* FirstPetWindow(const std::vector<FoundWindow>& found) {
    for (const FoundWindow& w : found)
        if (AllDEF::WildcardMatch(w.caption, PexoTexts::kCaptionPatterns[0])) return &w;
    return nullptr;
}

}  // namespace EmuWindowsModule

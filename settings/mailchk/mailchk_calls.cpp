/*
 * Lets dialogs use optional callbacks without testing whether they are set, and reads numbers from
 * typed text. An unset callback is passed over; only the question must still return an answer.
 */
#include "settings/mailchk/mailchk_calls.h"

#include <cmath>
#include <limits>

void SettingsCalls::Beep() const {
    if (beep) beep();
}

void SettingsCalls::MsgOk(const QString& text, int icon) const {
    if (msgOk) msgOk(text, icon);
}

int SettingsCalls::MsgYesNo(const QString& text, int defaultButton, int icon) const {
    if (msgYesNo) return msgYesNo(text, defaultButton, icon);
    // With no box to ask, the default button answers: 6 for button 1, 7 for any other.
    return defaultButton == 1 ? 6 : 7;
}

void SettingsCalls::PlayEventSound(int event) const {
    if (playEventSound) playEventSound(event);
}

namespace SettingsNumbers {

double NumericValue(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
    bool point = false;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            break;
        }
        ++i;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

qint64 RoundedValue(const QString& text) {
    // In the default rounding mode halves go to the even neighbour, 2.5 to 2 and 3.5 to 4. The
    // result is then held within the 32-bit range, although the type is wider.
    const double value = std::nearbyint(NumericValue(text));
    constexpr double low = std::numeric_limits<qint32>::min();
    constexpr double high = std::numeric_limits<qint32>::max();
    if (value < low) return qint64(low);
    if (value > high) return qint64(high);
    return qint64(value);
}

}  // namespace SettingsNumbers

/*
 * Owns the run state, slot states and options that the companion code shares, each as one object
 * for the whole process, and turns age rules into text and back.
 */
#include "maillib/companions/main_options.h"

#include "foundation/channel/qor_module.h"

namespace MainRun {

RunState& State() {
    static RunState state;
    return state;
}

}  // namespace MainRun

namespace Companions {

qint16 SlotStates[kChannelSlotCount] = {};

}  // namespace Companions

namespace AgeRules {

// "130" gives on 1 and days 30; Format joins them again, which works only while on is a single
// digit.
AgeRule Parse(const QString& text) {
    AgeRule rule;
    rule.on = QOR_Module::LeadingNumber(text.left(1));
    rule.days = QOR_Module::LeadingNumber(text.mid(1));
    return rule;
}

QString Format(const AgeRule& rule) { return QString::number(rule.on) + QString::number(rule.days); }

}  // namespace AgeRules

namespace MainOptions {

ProxyOptions& Current() {
    static ProxyOptions options;
    return options;
}

int PackMode() { return Current().packRule.on; }
int PackDays() { return Current().packRule.days; }
// "01" is true; the default "00" and a text shorter than two characters are false.
bool AlwaysConnected() { return Current().intervalMode.mid(1, 1) == QLatin1String("1"); }

}  // namespace MainOptions

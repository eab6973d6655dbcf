#include "maillib/companions/main_options.h"

#include "foundation/channel/qor_module.h"

namespace ProxyModule {

qint16 StartupPhase = 0;
qint16 EndingFlag = 0;
qint16 SlotStates[kChannelSlotCount] = {};
quint64 MainWindowHandle = 0;

}  // namespace ProxyModule

namespace AgeRules {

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

int DTalkUse = 0;
QString StandardAcountId = QStringLiteral("0001");
QString PackRule = QStringLiteral("130");
QString MailListVisibility = QStringLiteral("1111");

int PackMode() { return QOR_Module::LeadingNumber(PackRule.left(1)); }

int PackDays() { return QOR_Module::LeadingNumber(PackRule.mid(1)); }

}  // namespace MainOptions

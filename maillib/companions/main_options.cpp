#include "maillib/companions/main_options.h"

#include "foundation/channel/qor_module.h"

namespace ProxyModule {

qint16 StartupPhase = 0;
qint16 EndingFlag = 0;
qint16 SlotStates[kChannelSlotCount] = {};
quint64 MainWindowHandle = 0;

}  // namespace ProxyModule

namespace MainOptions {

int DTalkUse = 0;
QString StandardAcountId = QStringLiteral("0001");
QString PackRule = QStringLiteral("130");
QString MailListVisibility = QStringLiteral("1111");

int PackMode() { return QOR_Module::LeadingNumber(PackRule.left(1)); }

int PackDays() { return QOR_Module::LeadingNumber(PackRule.mid(1)); }

}  // namespace MainOptions

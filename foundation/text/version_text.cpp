#include "foundation/text/version_text.h"

#include <QCoreApplication>
#include <QVersionNumber>

namespace AllDEF {

QString VersionTextGet(const QString& prefix) {
    // A program that set no version of its own carries the station's.
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty()) version = QStringLiteral(KIVO_STATION_VERSION);
    const QVersionNumber number = QVersionNumber::fromString(version);
    return QStringLiteral("[%1%2.%3.%4]")
        .arg(prefix)
        .arg(number.majorVersion())
        .arg(number.minorVersion())
        .arg(number.microVersion());
}

bool PostPetChk(const QString& text) { return text.contains(QStringLiteral("PostPet"), Qt::CaseInsensitive); }

}  // namespace AllDEF

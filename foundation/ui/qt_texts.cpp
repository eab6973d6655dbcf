#include "foundation/ui/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace QtTexts {

QTranslator* Install(QCoreApplication& application) {
    // "qt_<lang>" gathers the catalogues of Qt's modules; the base module's
    // alone serves when it is missing.
    auto* texts = new QTranslator(&application);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& name : {QStringLiteral("qt"), QStringLiteral("qtbase")}) {
        if (texts->load(QLocale(), name, QStringLiteral("_"), folder) && QCoreApplication::installTranslator(texts))
            return texts;
    }
    delete texts;
    return nullptr;
}

}  // namespace QtTexts

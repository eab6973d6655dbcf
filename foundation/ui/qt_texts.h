// Qt's own texts (the buttons and labels of the standard dialogs: file
// dialogs, print dialogs, message-box buttons) in the user's language, from
// the translations installed with Qt (Debian qt6-translations-l10n).
#pragma once

class QCoreApplication;
class QTranslator;

namespace QtTexts {

// Loads the translation of the default locale (the user's, from LANG) into
// the application, which owns it; null when Qt has none for that language.
QTranslator* Install(QCoreApplication& application);

}  // namespace QtTexts

/*
 * Cuts a nickname at its first parenthesis, giving the part after it or the part before it.
 */
#include "entities/users/pet_names.h"

namespace MailModule {

namespace {

qsizetype OpeningParenthesis(const QString& text) {
    const qsizetype wide = text.indexOf(QChar(0xFF08));
    return wide >= 0 ? wide : text.indexOf(QLatin1Char('('));
}

}  // namespace

QString PetNameGet(const QString& text, int flag) {
    const qsizetype at = OpeningParenthesis(text);
    if (at < 0) return {};
    const QString after = text.mid(at + 1);
    // With flag 0, "Momo（モモの部屋）" leaves "モモの部屋）", six characters, and cutting four gives "モモ".
    const qsizetype cut = flag != 0 ? 1 : 4;
    return after.size() < cut ? QString() : after.left(after.size() - cut);
}

QString PetNameCut(const QString& text) {
    const qsizetype at = OpeningParenthesis(text);
    return at < 0 ? text : text.left(at);
}

}  // namespace MailModule

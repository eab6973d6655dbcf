// The pet-name texts of mail-client nicknames and of a mail's PostPet名前.
#pragma once

#include <QString>

namespace MailModule {

// The text after the first "（" (else "("), less one character at its end
// with flag non-zero, less four ("の部屋）") with flag 0; "" without a
// parenthesis or when the text is too short for that.
QString PetNameGet(const QString& text, int flag);
// The text before that parenthesis; the whole text without one.
QString PetNameCut(const QString& text);

}  // namespace MailModule

// Mail addresses in every form mail clients write them: display name, bare
// address, local part and domain, lists with quoted commas and RFC 822
// groups. Addresses without a domain get DefaultDomain ("local" while empty).
// Positions are 1-based; truth values -1 / 0.
#pragma once

#include <QChar>
#include <QString>

namespace AllDEF {

// The domain of the standard account; written on the main program's window
// thread only (at start-up and when the mail-check settings are confirmed).
extern QString DefaultDomain;

// DefaultDomain, or "local" while it is empty.
QString DefaultDomainGet();

// The display form: the bare address with the name before it.
QString MailAddressFormat(const QString& name, const QString& address, int quoteFlag);

// The display name: the text between the first two double quotes, else the
// text beside the address without "<...>", "(", ")" and ":"; an apostrophe
// is a letter of the name, a pair around the whole name is dropped.
QString AddressNameGet(const QString& text);
QString MailAddressGet(const QString& text, int noDefault);
QString AddressLocalGet(const QString& text);
QString AddressDomainGet(const QString& text, int noDefault);

// The first word of the first line, without ( < > ) and double quotes.
QString FirstLineAddressGet(const QString& text);

// -1 when the character may stand in an address: letters, digits, ".", "-",
// "_"; strict (the local part of a Message-ID we make) adds "#" and "$";
// loose (reading addresses) adds every other character of an unquoted
// address ("!#$%&'*+/=?^`{|}~"), ":" and every double-byte character.
int AddressCharChk(QChar character, int strict);

// -1 when the text holds "*" or "?".
int WildCardChk(const QString& text);

// The pet's name in a PostPet room label "...（name の部屋）".
QString PetRoomNameGet(const QString& text);

// The number of elements of a list; a separator inside double quotes does not split.
int AddressCountGet(const QString& list, const QString& separator);

// Takes the first element of the list (its display form; for a group its
// name, with the members from ":" to ";" in groupMembers) and returns the rest.
// A walk that moves the list in (rest = AddressListNext(std::move(rest), ...))
// copies nothing, so it stays linear in the list's length.
QString AddressListNext(QString list, QString& element, QString& groupMembers, const QString& separator);

}  // namespace AllDEF

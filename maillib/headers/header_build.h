// The header lines the station writes itself: Date, Message-Id and address
// lists folded for sending, and the file-safe form of a Message-Id.
#pragma once

#include <QString>

namespace MailBaseModule {

// The value of a "Date:" line for now: "ddd, d mmm yyyy hh:mm:ss" in English,
// a blank and the zone ("+0900 (JST)", "+0000 (GMT)", "-0500").
QString MakeDateHeader();

// "Message-Id: <" id "@" domain ">" without line end. An empty id is first
// replaced by a new one (now as 14 digits and three random digits), which
// the caller gets back; a new id is never one this program made before in
// the same second, nor the name of a file in folder (when given). An empty
// domain takes the default domain.
QString MakeMessageId(QString& id, const QString& domain, const QString& folder = {});

// The text between the first "<" and the ">" after it (the rest when there
// is none); "" without "<".
QString AngleTextGet(const QString& value);

// The part of the id before its first "@" (all of it when the "@" leads or is
// missing), every character outside letters, digits and ". - _ # $" made "-".
QString MessageIdLocalGet(const QString& id);

// The lines of an address header for sending: headerName and the first
// element, every further element on a folded line of the same field ("," CR
// LF and a blank); display names MIME-encoded. Groups: mode -1 writes their
// members as the option "グループ展開モード" says (1: the members in place of
// the group), any other mode the group with its members folded inside. A
// final CR LF unless noLineEnd; "" for an empty list.
QString AddressHeaderMake(const QString& list, const QString& headerName, const QString& separator, int mode,
                          int noLineEnd);

}  // namespace MailBaseModule

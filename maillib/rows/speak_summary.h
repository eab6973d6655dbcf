// What the speech reader says for a mail list.
#pragma once

#include <QString>

class Table;

namespace LVBaseModule {

// The "Speak" record that reads the list aloud: the count (from two mails
// on), then each mail's sender and subject.
QString SpeakMailSummary(const Table& table);

}  // namespace LVBaseModule

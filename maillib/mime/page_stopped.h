// A page the browser was stopped drawing (its process watched past a bound
// of processor time or memory) is shown as its mail's text, first saying why.
#pragma once

#include <QString>
#include <QtGlobal>

namespace MailEasyOutModule {

class MailViewBoxes;

enum class PageCost { Processor, Memory };

// The line put first in the text view shown instead; `mostBytes` is the
// memory bound the page passed.
QString PageStoppedNote(PageCost cost, qint64 mostBytes);
// Puts that line first in the body, unless `noted` says it is there
// already (`noted` is then set).
void NoteStopped(PageCost cost, qint64 mostBytes, MailViewBoxes* boxes, bool& noted);

}  // namespace MailEasyOutModule

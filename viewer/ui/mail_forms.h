// The viewer's mail windows as its start window makes them.
#pragma once

#include "viewer/shell/hyouji_main_form.h"

class QWidget;

namespace MailForms {

// One mail window per "Mail" record; startWindow keeps the shared font.
MailFormFactory Factory(QWidget* startWindow);

}  // namespace MailForms

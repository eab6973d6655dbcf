#include "store/tree/mailchk_form_show.h"

#include "store/tree/tree_window.h"

namespace TreeModule {

void MailchkFormShow(int page) { Window().mailchkFormShow(page); }

}  // namespace TreeModule

/*
 * Notes which of the boxes 0 to 3 is shown, then sends the pop-up request for it; other numbers
 * change nothing.
 */
#include "proxy/notice/pop_up_list.h"

#include "foundation/tables/table_registry.h"
#include "maillib/companions/record_senders.h"
#include "proxy/core/main_state.h"

namespace NewMailNotice {

void PopUpListShow(int box) {
    if (box < 0 || box > 3) return;
    MainState::PopUpShownBox = qint16(box);
    Companions::PopUpReq(MailBoxPath(box), TableFileName(box), box, QString());
}

}  // namespace NewMailNotice

// An HTML mail from taro to hanako ("写真") written into the send box, as the
// compose window sends one (with the rows of an attachment list when given):
// its path, "" when nothing was written.
#pragma once

#include "composer/writer/outgoing_mail.h"
#include "foundation/channel/channel_words.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/msg_string.h"

namespace composetest {

inline QString WriteHtmlMail(const QString& text, const OutgoingMail::HtmlBody& body, QString* error,
                             const Table* attachments = nullptr) {
    CompanionRecord r;
    r.Kind = ChannelWord::SendMail;
    r.BoxNo = 2;
    r.SentFlag = 1;
    r.FromText = QStringLiteral("taro@example.jp");
    r.ToText = QStringLiteral("hanako@example.com");
    r.SubjectText = QStringLiteral("写真");
    r.BodyText = MsgString::JisTextChg(text);
    r.HtmlFlag = 1;
    Table none;
    AllDEF::SetTableColumns(TableKinds::kMailPart, none);
    return OutgoingMail::MakeSendMailFile(attachments ? *attachments : none, r, &body, error) ? r.BodyText : QString();
}

}  // namespace composetest

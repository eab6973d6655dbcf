/*
 * Gives the four protocol words their kind numbers and the Run functions of their dialogues. The
 * words already have rows in the table, so these calls fill rows in, and a repeated call sets the
 * same values.
 */
#include "engine/sessions/engine_sessions.h"

#include "engine/session_kinds.h"
#include "engine/sessions/pop3_client/pop3_client.h"
#include "engine/sessions/pop3_server/pop3_server.h"
#include "engine/sessions/smtp_client/smtp_client.h"
#include "engine/sessions/smtp_server/smtp_server.h"
#include "foundation/channel/sock_protocol.h"

namespace EngineSessions {

void RegisterAll() {
    using namespace SockProtocol;
    SessionKinds::Register(CPOP3, KindCPOP3, &Pop3Client::Run);
    SessionKinds::Register(SPOP3, KindSPOP3, &Pop3Server::Run);
    SessionKinds::Register(CSMTP, KindCSMTP, &SmtpClient::Run);
    SessionKinds::Register(SSMTP, KindSSMTP, &SmtpServer::Run);
}

}  // namespace EngineSessions

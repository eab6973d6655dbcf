// The network time-out of every session (30000 ms), and the longer wait for
// a provider's answer to the end of a mail's data (10 minutes, RFC 5321
// 4.5.3.2.6: a server may check a mail that long before it answers, and a
// client that gives up sooner sends the mail again). KIVO_NET_TIMEOUT_MS and
// KIVO_DATA_END_TIMEOUT_MS, when set to a positive number, replace them for
// the whole run: tests shorten them there, so no code path knows it is being
// tested. Each is read once.
#pragma once

namespace NetTimeouts {

int NetworkMs();
// The time a local client has to say its first word (POP3) or greet (SMTP)
// after it connected (10 s; KIVO_LOGIN_TIMEOUT_MS): a mail client does it at
// once, and one that says nothing holds a place of the local servers for
// nothing. A POP3 client that spoke may then wait for its member to type the
// password: it has the network time-out.
int LoginMs();
int DataEndMs();

// A positive number from the environment variable, else the fallback: the
// test hooks of a run, read by the callers once.
int FromEnvironment(const char* name, int fallback);

}  // namespace NetTimeouts

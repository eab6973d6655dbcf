// The local servers' ports, held by the main program on both loopback
// addresses for as long as it runs: each engine it starts gets copies of the
// listening sockets through the port desk, so an engine's end or restart
// never lets another account's program take a port, and a client that
// connects while no engine runs waits in the backlog for the next one.
#pragma once

namespace HeldPorts {

// The port the SMTP (smtp true) or POP3 server is to listen on: held from
// now on (opened at once where it is not yet), the one that server had
// before let go unless the other server has it too. Opens the desk the
// engines ask at.
void Hold(bool smtp, int port);

// The main program's run ends (its engine told to quit): the ports are let
// go before the run's end lets another start of the station begin, which
// would otherwise find them still held.
void LetGo();

}  // namespace HeldPorts

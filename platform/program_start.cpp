#include "platform/program_start.h"

#include <csignal>

namespace ProgramStart {

void Prepare() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace ProgramStart

// Command lines of a local POP3 client, any bytes at all: the parser must
// never read outside the line, and what it gives back lies inside it.
#include "engine/sessions/pop3_server/pop3_command.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray line(reinterpret_cast<const char*>(data), qsizetype(size));
    const Pop3Command command = Pop3Command::Parse(line);
    if (command.verbText.size() > line.size() || command.rest.size() > line.size() ||
        command.first.size() > line.size() || command.second.size() > line.size())
        __builtin_trap();
    if (command.number < 0 || command.secondNumber < 0) __builtin_trap();
    return 0;
}

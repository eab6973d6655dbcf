// KivoSock: the socket engine, a program without a window.
#include "engine/sessions/engine_sessions.h"
#include "engine/sock_engine.h"
#include "platform/program_start.h"

#include <QCoreApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    ProgramStart::Prepare();
    QCoreApplication app(argc, argv);
    EngineSessions::RegisterAll();
    SockEngine engine;
    if (!engine.start()) return 0;
    QObject::connect(&engine, &SockEngine::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QCoreApplication::exec();
    // Sessions get a short grace; what still runs ends with the process.
    if (!engine.shutdown(100)) std::_Exit(0);
    return 0;
}

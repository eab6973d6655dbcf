// KivoSock: the socket engine, a program without a window.
#include "engine/sessions/engine_sessions.h"
#include "engine/sock_engine.h"
#include "foundation/files/program_folder.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/program_start.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!ProgramStart::Prepare()) return ProgramStart::kDataFolderRefused;
    // The work folder every command names; made here too, so the engine works
    // in a data folder that no main program has set up yet.
    QDir().mkdir(ProgramFolder() + SockProtocol::EngineWorkFolderName);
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

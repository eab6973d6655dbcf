// kivochan: speaks the station's channel from a shell, for tests, benchmarks
// and people examining a running station.
//   kivochan listen SLOT [--ack]   hold SLOT, print "sender<TAB>text" per line
//                                  ("log<TAB>text" per log frame); with --ack
//                                  answer "Ack" to every line but an "Ack";
//                                  passwords are printed as asterisks
//   kivochan send FROM TO TEXT     send one line ("\t" in TEXT becomes TAB)
//   kivochan active SLOT           exit 0 when SLOT is held, 1 otherwise
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/cp932.h"
#include "platform/kivo_map.h"
#include "platform/program_start.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

int usage() {
    std::fputs("usage: kivochan listen SLOT [--ack] | send FROM TO TEXT | active SLOT\n", stderr);
    return 2;
}

bool slotArg(const char* text, int& slot) {
    bool ok = false;
    slot = QByteArray(text).toInt(&ok);
    return ok && slot >= 0 && slot <= kKivoMapMaxSlot;
}

void printLine(const QByteArray& lead, const QString& text) {
    const QByteArray out = lead + '\t' + text.toUtf8() + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
}

int listen(int slot, bool ack) {
    KivoMapWindow window;
    if (!QOR_Module::ChannelCreate() || !QOR_Module::ChannelUseSet(slot, &window)) {
        std::fprintf(stderr, "kivochan: slot %d is taken\n", slot);
        return 1;
    }
    QObject::connect(&window, &KivoMapWindow::keyDown, [slot, ack](int keyCode) {
        int sender = 0;
        const QString text = QOR_Module::ChannelDataGet(keyCode, sender, 1);
        if (text.isEmpty()) return;
        printLine(QByteArray::number(sender), SockProtocol::PasswordMasked(text));
        if (ack && text != ChannelWord::Ack) QOR_Module::ChannelDataSet(slot, ChannelWord::Ack, sender);
    });
    QObject::connect(&window, &KivoMapWindow::logArrived, [](int, const QByteArray& bytes) {
        printLine("log", Cp932::decode(bytes));
    });
    return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!ProgramStart::Prepare()) return ProgramStart::kDataFolderRefused;
    if (argc < 3) return usage();
    const char* verb = argv[1];
    int slot = 0;
    if (!std::strcmp(verb, "listen") && slotArg(argv[2], slot)) {
        return listen(slot, argc > 3 && !std::strcmp(argv[3], "--ack"));
    }
    if (!std::strcmp(verb, "active") && slotArg(argv[2], slot)) {
        return KivoMapActiveChk(slot) ? 0 : 1;
    }
    int target = 0;
    if (!std::strcmp(verb, "send") && argc == 5 && slotArg(argv[2], slot) &&
        slotArg(argv[3], target)) {
        QString text = QString::fromUtf8(argv[4]);
        text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
        return QOR_Module::ChannelDataSet(slot, text, target) ? 0 : 1;
    }
    return usage();
}

// A swap of two pets whose mail holders hold 2,000 mails, against the floor
// of mv moving the same items on the same file system: each round the
// switcher puts the awake pet to sleep and wakes the other, then mv moves
// both sets back. Prints the median ratio of five rounds (with each sharing
// setting); the target is at most 2.0.
#include "bench/bench_rounds.h"
#include "petswitch/pet_swap.h"
#include "petswitch/pexo_paths.h"
#include "petswitch/swap_journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kMails = 2000;
constexpr int kRounds = 5;
const QStringList kItems = {"PostPet設定.ppc", "PostPet設定.bak", "おともだち帳", "受信フォルダ", "送信フォルダ"};

bool put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool placePet(const QString& folder, const QString& name, int mails) {
    if (!QDir().mkpath(folder + "受信フォルダ") || !QDir().mkpath(folder + "送信フォルダ")) return false;
    for (const QString& item : kItems.mid(0, 3))
        if (!put(folder + item, name.toUtf8())) return false;
    const QByteArray mail = "From: a@example.jp\r\nSubject: x\r\n\r\n" + QByteArray(2000, 'm');
    for (int i = 0; i < mails; ++i) {
        const QString holder = i % 2 ? "送信フォルダ/" : "受信フォルダ/";
        if (!put(folder + holder + QString::number(i) + ".txt", mail)) return false;
    }
    return true;
}

bool step(const PexoPaths::Paths& paths, const QString& d, const QString& s, const PetSwap::Sharing& sharing) {
    SwapJournal j(paths.journal);
    if (j.begin() && PetSwap::PetInfoChg(j, d, s, sharing, paths) && j.commit()) return true;
    j.rollback();
    return false;
}

bool mv(const QString& from, const QString& to, const QStringList& items) {
    QStringList args;
    for (const QString& item : items)
        if (QFile::exists(from + item)) args << from + item;
    if (args.isEmpty()) return true;
    args << to;
    return QProcess::execute("mv", args) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (const bool shared : {false, true}) {
        QTemporaryDir dir;
        const PexoPaths::Paths paths = PexoPaths::PostPetPathSet(dir.path() + "/PostPet20.exe");
        const QString a = paths.petRoom + "A/";
        const QString b = paths.petRoom + "B/";
        QDir().mkpath(paths.shared);
        QDir().mkpath(a);
        if (!placePet(paths.postPet, "A", kMails) || !placePet(b, "B", kMails)) {
            std::fprintf(stderr, "set-up failed\n");
            return 1;
        }
        const PetSwap::Sharing sharing{shared, shared};
        // One swap there and back first: the spare copies a sharing
        // setting keeps are made once, not in every swap.
        if (!step(paths, a, paths.postPet, sharing) || !step(paths, paths.postPet, b, sharing) ||
            !step(paths, b, paths.postPet, sharing) || !step(paths, paths.postPet, a, sharing))
            return 1;
        Rounds swaps;
        Rounds floors;
        for (int r = 0; r < kRounds; ++r) {
            bool ok = true;
            swaps.add(BenchRounds::Seconds([&] {
                ok = step(paths, a, paths.postPet, sharing) && step(paths, paths.postPet, b, sharing);
            }));
            // Back by mv: B's own items to B's folder, A's into PostPet's
            // folder (the shared ones stay where they are).
            const QStringList own = shared ? kItems.mid(0, 2) : kItems;
            floors.add(BenchRounds::Seconds([&] { ok = ok && mv(paths.postPet, b, own) && mv(a, paths.postPet, own); }));
            if (!ok) {
                std::fprintf(stderr, "round %d failed\n", r + 1);
                return 1;
            }
        }
        const Rounds ratio = swaps.over(floors);
        std::printf("pet swap, %d mails, sharing %s: %.4f s (mv %.4f s)  median ratio %.2f (spread %.2f-%.2f)\n",
                    kMails, shared ? "on" : "off", swaps.median(), floors.median(), ratio.median(), ratio.min(),
                    ratio.max());
    }
    return 0;
}

// The emoticon picker's search, five rounds, the median ratio: a search that
// walks all of a 20,000-line face file's rows (no reading matches, so every
// row is tried as a pattern and then for containment) against the floor of
// reading the same file as a list of lines (Shift-JIS decoded, split at
// CR LF); goal <= 2.0.
#include "bench/bench_rounds.h"
#include "face/face_form.h"
#include "face/face_lines.h"
#include "foundation/files/base_file_data.h"
#include "platform/cp932.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRounds = 5;
constexpr int kLines = 20000;

// Readings of kana and Latin letters, faces of the usual marks.
QString faceFile() {
    const QString readings[] = {QStringLiteral("にこにこ"), QStringLiteral("あせあせ"), QStringLiteral("わらい"),
                                QStringLiteral("Smile"), QStringLiteral("なみだ"), QStringLiteral("びっくり")};
    const QString faces[] = {QStringLiteral("(^_^)"), QStringLiteral("(^_^;)"), QStringLiteral("(＾▽＾)"),
                             QStringLiteral(":-)"), QStringLiteral("(T_T)"), QStringLiteral("(・o・)")};
    QString text;
    for (int i = 0; i < kLines; ++i)
        text += FaceLines::LineMake(faces[i % 6] + QString::number(i % 97), readings[i % 6] + QString::number(i));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString path = folder + QStringLiteral("5554.txt");
    if (!BaseModule::MyFileWrite(path, Cp932::encode(faceFile()))) {
        std::fprintf(stderr, "cannot write the face file\n");
        return 1;
    }
    FaceForm form(folder, {});
    form.LVFaceRead(path);
    if (form.list().rowCount() != kLines) {
        std::fprintf(stderr, "read %d rows of %d\n", form.list().rowCount(), kLines);
        return 1;
    }

    Rounds search, floor;
    qsizetype lines = 0;
    for (int round = 0; round < kRounds; ++round) {
        form.listTag = QStringLiteral("0");
        int hit = -1;
        const double us = BenchRounds::Seconds([&] { hit = form.FindFace(QStringLiteral("ぞう*")); });
        const double list = BenchRounds::Seconds([&] {
            QString text;
            BaseModule::MyFileRead(path, text);
            lines += text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size();
        });
        if (hit != 0) {
            std::fprintf(stderr, "round %d: the search found row %d\n", round + 1, hit);
            return 1;
        }
        search.add(us);
        floor.add(list);
        std::printf("  round %d: search %.4f s, reading the file as a list %.4f s\n", round + 1, us, list);
    }
    const Rounds ratios = search.over(floor);
    std::printf("face search: %d rows, %lld lines a reading: search %.4f s, file as a list %.4f s\n", kLines,
                static_cast<long long>(lines / kRounds), search.median(), floor.median());
    std::printf("face search: median ratio %.2f over %d rounds, spread %.2f-%.2f  (goal <= 2.00)\n", ratios.median(),
                kRounds, ratios.min(), ratios.max());
    return 0;
}

// Makes the station's own pictures and sounds: one small picture under every
// name the built-in image lists give (and "Null.bmp"), one short tone under
// every name of the default sound table. Run by the build into share/.
#include "foundation/tables/default_files.h"
#include "foundation/tables/image_list_file.h"
#include "platform/cp932.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <cmath>
#include <cstdio>

namespace {

// A picture of its own for each name: a colour and a shape chosen by the
// name's hash, so that neighbouring list entries look different.
QImage drawPicture(const QString& name) {
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5);
    const QColor fill(quint8(hash[0]) / 2 + 96, quint8(hash[1]) / 2 + 96, quint8(hash[2]) / 2 + 96);
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fill.darker(170), 2));
    painter.setBrush(fill);
    switch (quint8(hash[3]) % 3) {
        case 0: painter.drawEllipse(QRect(4, 4, 24, 24)); break;
        case 1: painter.drawRoundedRect(QRect(4, 6, 24, 20), 4, 4); break;
        default: painter.drawPolygon(QPolygon({QPoint(16, 3), QPoint(29, 28), QPoint(3, 28)})); break;
    }
    return image;
}

bool savePicture(const QString& folder, const QString& name) {
    const QString lower = name.toLower();
    const char* format = lower.endsWith(u".ico") ? "ICO" : lower.endsWith(u".png") ? "PNG" : "BMP";
    QImage image = drawPicture(name);
    if (qstrcmp(format, "BMP") == 0) image = image.convertToFormat(QImage::Format_RGB32);
    return image.save(folder + name, format);
}

// A quarter second of a soft tone, 8 kHz, 8-bit mono PCM.
QByteArray toneWave(int pitchStep) {
    const int rate = 8000;
    const int samples = rate / 4;
    const double frequency = 440.0 * std::pow(2.0, pitchStep / 12.0);
    QByteArray data(samples, '\0');
    for (int i = 0; i < samples; ++i) {
        const double fade = 1.0 - double(i) / samples;
        data[i] = char(quint8(128 + 60 * fade * std::sin(2 * M_PI * frequency * i / rate)));
    }
    QByteArray wave;
    const auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); wave.append(b, 4); };
    const auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); wave.append(b, 2); };
    wave.append("RIFF");
    u32(36 + samples);
    wave.append("WAVEfmt ");
    u32(16); u16(1); u16(1); u32(rate); u32(rate); u16(1); u16(8);
    wave.append("data");
    u32(samples);
    return wave + data;
}

// The file names of the default sound table: the second cell of each row.
QStringList soundNames() {
    QStringList names;
    const QString text = Cp932::decode(DefaultFiles::WavInfoBytes(QString()));
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        names.append(line.section(u'"', 3, 3));
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: share_files SHARE_FOLDER\n");
        return 2;
    }
    const QString share = QString::fromLocal8Bit(argv[1]) + u'/';
    const QString pictures = share + QStringLiteral("画像/");
    const QString sounds = share + QStringLiteral("音声/");
    QDir().mkpath(pictures);
    QDir().mkpath(sounds);
    QStringList names{QStringLiteral("Null.bmp")};
    for (const auto* list : {&AllDEF::MailImageDefaults(), &AllDEF::TreeImageDefaults()}) {
        for (const ImageListLine& line : *list) {
            if (!names.contains(line.second)) names.append(line.second);
        }
    }
    for (const QString& name : names) {
        if (!savePicture(pictures, name)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(pictures + name));
            return 1;
        }
    }
    int step = 0;
    for (const QString& name : soundNames()) {
        QFile file(sounds + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(toneWave(step++ % 24 - 9)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(sounds + name));
            return 1;
        }
    }
    return 0;
}

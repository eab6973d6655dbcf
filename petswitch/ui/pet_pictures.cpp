/*
 * Draws a pet kind's picture from nothing but its name and the wanted size, and fills an image
 * list with one such picture per kind.
 */
#include "petswitch/ui/pet_pictures.h"

#include "foundation/tables/image_list.h"
#include "petswitch/pexo_texts.h"

#include <QCryptographicHash>
#include <QPainter>

namespace PetPictures {

QPixmap Picture(const QString& kind, int size) {
    // The hash serves only to pick a colour: the same name gives the same one on every run.
    const QByteArray hash = QCryptographicHash::hash(kind.toUtf8(), QCryptographicHash::Md5);
    // Halving and adding 100 keeps each channel between 100 and 227 (255 / 2 + 100), light enough
    // for the black name.
    const QColor fill(quint8(hash[0]) / 2 + 100, quint8(hash[1]) / 2 + 100, quint8(hash[2]) / 2 + 100);
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Small sizes need the lower limits: at 8 pixels 8 / 16 would give a pen width of 0.
    painter.setPen(QPen(fill.darker(170), qMax(1, size / 16)));
    painter.setBrush(fill);
    const int ear = size / 4;
    painter.drawEllipse(QRect(size / 8, size / 16, ear, ear));
    painter.drawEllipse(QRect(size - size / 8 - ear, size / 16, ear, ear));
    painter.drawEllipse(QRect(size / 10, size / 6, size * 8 / 10, size * 3 / 4));
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(qMax(6, size / 4));
    painter.setFont(font);
    painter.drawText(QRect(0, size / 3, size, size / 2), Qt::AlignCenter, kind);
    return picture;
}

void Fill(ImageList& list, int size) {
    list.clear();
    for (const QString& kind : PexoTexts::kKinds) list.add(kind, Picture(kind, size));
}

}  // namespace PetPictures

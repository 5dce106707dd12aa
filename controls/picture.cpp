#include "picture.h"

#include <QImageReader>

QPixmap LoadPicture(const QString& name, qreal screenRatio)
{
    // Only that file is decoded, by Qt's PNG reader named outright: a reader
    // left to guess the format loads every image plugin installed to ask each.
    const bool large = screenRatio > 1;
    QImageReader reader(
        QStringLiteral(":/pictures/%1%2.png").arg(name, large ? QStringLiteral("@2x") : QString()), "png");
    reader.setAutoDetectImageFormat(false);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    pixmap.setDevicePixelRatio(large ? 2 : 1);
    return pixmap;
}

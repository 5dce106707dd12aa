#include "picture.h"

#include <QResource>
#include <QtEndian>

#include <cstdint>

#include "picture_format.h"

QImage PictureFromData(QByteArrayView data)
{
    if (data.size() < qsizetype(PictureFormat::kHeaderSize))
        return {};
    const auto* bytes = reinterpret_cast<const uchar*>(data.data());
    const std::uint32_t width = PictureFormat::ReadNumber(bytes);
    const std::uint32_t height = PictureFormat::ReadNumber(bytes + 4);
    if (width == 0 || height == 0 || width > PictureFormat::kLargestSide || height > PictureFormat::kLargestSide
        || data.size() - qsizetype(PictureFormat::kHeaderSize) != 4 * qsizetype(width) * height)
        return {};
    const uchar* pixels = bytes + PictureFormat::kHeaderSize;
    const QImage image(pixels, int(width), int(height), 4 * int(width), QImage::Format_ARGB32_Premultiplied);
    // Qt reads the pixels as whole words: where they are not where a word
    // may lie, or not in this machine's byte order, they are copied first.
    const bool aligned = reinterpret_cast<std::uintptr_t>(pixels) % alignof(QRgb) == 0;
    if (aligned && QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        return image;
    QImage copy = image.copy();
    if (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
        for (int y = 0; y < copy.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
            for (int x = 0; x < copy.width(); ++x)
                row[x] = qFromLittleEndian(row[x]);
        }
    }
    return copy;
}

QPixmap LoadPicture(const QString& name, qreal screenRatio)
{
    const bool large = screenRatio > 1;
    const QResource resource(
        QStringLiteral(":/pictures/%1%2.argb").arg(name, large ? QStringLiteral("@2x") : QString()));
    // The pictures are compiled in uncompressed, so their data stays where it
    // is for as long as the program runs.
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    QPixmap pixmap = QPixmap::fromImage(
        PictureFromData(QByteArrayView(reinterpret_cast<const char*>(resource.data()), resource.size())));
    pixmap.setDevicePixelRatio(large ? 2 : 1);
    return pixmap;
}

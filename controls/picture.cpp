#include "picture.h"

#include <QResource>
#include <QtEndian>

#include <cstdint>

#include "picture_format.h"

QImage PictureFromData(QByteArrayView data)
{
    if (data.size() < qsizetype(PictureFormat::kHeaderSize))
        return {};
    const std::uint32_t width = qFromLittleEndian<quint32>(data.data());
    const std::uint32_t height = qFromLittleEndian<quint32>(data.data() + 4);
    if (width == 0 || height == 0 || width > PictureFormat::kLargestSide || height > PictureFormat::kLargestSide
        || data.size() - qsizetype(PictureFormat::kHeaderSize) != 4 * qsizetype(width) * height)
        return {};
    const char* pixels = data.data() + PictureFormat::kHeaderSize;
    // Qt reads the pixels as whole words in this machine's byte order: where
    // they are not where a word may lie, or not in that order, it gets a copy.
    const bool aligned = reinterpret_cast<std::uintptr_t>(pixels) % alignof(QRgb) == 0;
    if (aligned && QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        return QImage(reinterpret_cast<const uchar*>(pixels), int(width), int(height), 4 * int(width),
            QImage::Format_ARGB32_Premultiplied);
    QImage copy(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (!copy.isNull())
        qFromLittleEndian<quint32>(pixels, qsizetype(width) * height, copy.bits());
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

// The window's pictures as compiled in: each at both sizes, and data that is
// not a picture gives none rather than a picture read past its end.
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "picture.h"
#include "picture_format.h"

namespace {

QByteArray Header(std::uint32_t width, std::uint32_t height)
{
    QByteArray bytes(PictureFormat::kHeaderSize, '\0');
    qToLittleEndian<quint32>(width, bytes.data());
    qToLittleEndian<quint32>(height, bytes.data() + 4);
    return bytes;
}

TEST(PictureTest, EachPictureComesAtItsSizeAndTwiceThat)
{
    struct Case {
        const char* name;
        QSize size;
    };
    for (const Case& picture : { Case { "viewer_cylinder", { 100, 82 } }, Case { "viewer_box", { 80, 93 } },
             Case { "cross", { 25, 25 } }, Case { "tick", { 25, 25 } }, Case { "warning", { 16, 16 } } }) {
        for (const qreal ratio : { 1.0, 1.5, 2.0 }) {
            SCOPED_TRACE(std::string(picture.name) + " at " + std::to_string(ratio));
            const QPixmap pixmap = LoadPicture(QString::fromLatin1(picture.name), ratio);
            const int scale = ratio > 1 ? 2 : 1;
            EXPECT_EQ(pixmap.size(), picture.size * scale);
            EXPECT_EQ(pixmap.devicePixelRatio(), scale);
            // Drawn on a clear ground: the corner is clear, the middle is not.
            const QImage image = pixmap.toImage();
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
            EXPECT_GT(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 0);
        }
    }
}

TEST(PictureTest, ReadsTheColoursAsWritten)
{
    QByteArray bytes = Header(2, 1);
    // Premultiplied: half-transparent red, then opaque blue.
    for (const QRgb colour : { qRgba(128, 0, 0, 128), qRgba(0, 0, 255, 255) }) {
        char word[4];
        qToLittleEndian<quint32>(colour, word);
        bytes.append(word, 4);
    }
    // Taken as premultiplied: the red is full once the alpha is divided out.
    const QImage image = PictureFromData(bytes).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 0, 128));
    EXPECT_EQ(image.pixel(1, 0), qRgba(0, 0, 255, 255));
}

TEST(PictureTest, DataThatIsNotAPictureGivesNone)
{
    const QByteArray pixel(4, '\x7f');
    struct Case {
        const char* what;
        QByteArray data;
    };
    const std::vector<Case> cases {
        { "nothing", {} },
        { "half a header", Header(1, 1).left(5) },
        { "a header without its pixels", Header(1, 1) },
        { "one pixel short", Header(2, 1) + pixel },
        { "one pixel over", Header(1, 1) + pixel + pixel },
        { "no width", Header(0, 1) + pixel },
        { "no height", Header(1, 0) + pixel },
        // Sizes whose product would wrap in 32 bits to the one pixel given.
        { "sides beyond any picture", Header(65536, 65536) + pixel },
        { "one side too long", Header(PictureFormat::kLargestSide + 1, 1) + pixel },
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.what);
        EXPECT_TRUE(PictureFromData(bad.data).isNull());
    }
}

TEST(PictureTest, PixelsOffTheirWordBoundaryAreCopied)
{
    QByteArray buffer(1, '\0');
    buffer += Header(1, 1) + QByteArray("\x10\x20\x30\xff", 4);
    const QImage image = PictureFromData(QByteArrayView(buffer).sliced(1));
    ASSERT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgba(0x30, 0x20, 0x10, 0xff));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.constBits()) % alignof(QRgb), 0u);
}

} // namespace

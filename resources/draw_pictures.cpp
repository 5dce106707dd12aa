// Draws the window's pictures and writes them into the folder given as the only argument, in the form
// the program shows them from (picture_format.h): each at its own size as NAME.argb and at twice that
// size as NAME@2x.argb, for high-resolution screens. Every picture is drawn once, in its small size's
// coordinates, and scaled.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>
#include <QtEndian>

#include <cstdio>

#include "picture_format.h"

namespace {

// Depth shows as a step to the right and up, so that the front, right side and top of a box are seen.
QPointF Project(double x, double y, double z)
{
    return { x + 0.7 * z, y - 0.4 * z };
}

void FillPolygon(QPainter& p, const QPolygonF& polygon, const QBrush& brush, const QColor& edge)
{
    p.setPen(QPen(edge, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(brush);
    p.drawPolygon(polygon);
}

// A block standing on the ground, front face from (left, top) to (right, bottom) at depth `front`.
void DrawBlock(QPainter& p, double left, double top, double right, double bottom, double front, double back,
    const QColor& face, const QColor& side, const QColor& roof, const QColor& edge)
{
    const QPolygonF sideFace { Project(right, top, front), Project(right, top, back),
        Project(right, bottom, back), Project(right, bottom, front) };
    const QPolygonF topFace { Project(left, top, front), Project(left, top, back), Project(right, top, back),
        Project(right, top, front) };
    FillPolygon(p, sideFace, side, edge);
    FillPolygon(p, topFace, roof, edge);

    const QPointF frontTopLeft = Project(left, top, front);
    const QPointF frontBottomRight = Project(right, bottom, front);
    QLinearGradient shade(frontTopLeft, QPointF(frontTopLeft.x(), frontBottomRight.y()));
    shade.setColorAt(0, face.lighter(115));
    shade.setColorAt(1, face);
    p.setPen(QPen(edge, 0.8));
    p.setBrush(shade);
    p.drawRect(QRectF(frontTopLeft, frontBottomRight));
}

void DrawGroundShadow(QPainter& p, QPointF centre, double rx, double ry)
{
    QRadialGradient shadow(QPointF(0, 0), 1);
    shadow.setColorAt(0, QColor(0, 0, 0, 90));
    shadow.setColorAt(0.6, QColor(0, 0, 0, 45));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.save();
    p.translate(centre);
    p.scale(rx, ry);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    p.restore();
}

// An eyepiece standing `length` out of the front: a metal tube whose open end shows a dark inside, a
// blue-tinted lens and a glint.
void DrawEyepiece(QPainter& p, QPointF base, double radius, double length, const QColor& metalLight,
    const QColor& metalDark)
{
    const QPointF c = base + Project(0, 0, -length);
    p.setPen(QPen(metalDark.darker(160), 0.7));
    p.setBrush(metalDark);
    p.drawEllipse(base, radius, radius);
    p.setPen(QPen(metalDark, 2 * radius, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(base, c);

    QLinearGradient metal(c.x(), c.y() - radius, c.x(), c.y() + radius);
    metal.setColorAt(0, metalLight);
    metal.setColorAt(1, metalDark);
    p.setPen(QPen(metalDark.darker(160), 0.7));
    p.setBrush(metal);
    p.drawEllipse(c, radius, radius);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x14, 0x18));
    p.drawEllipse(c, radius * 0.76, radius * 0.76);

    const double lens = radius * 0.58;
    QRadialGradient glass(c + QPointF(-lens * 0.35, -lens * 0.35), lens * 1.3);
    glass.setColorAt(0, QColor(0x9a, 0xe0, 0xf5));
    glass.setColorAt(0.45, QColor(0x2a, 0x7a, 0xb0));
    glass.setColorAt(1, QColor(0x08, 0x22, 0x3c));
    p.setBrush(glass);
    p.drawEllipse(c, lens, lens);

    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(c + QPointF(-lens * 0.38, -lens * 0.38), lens * 0.28, lens * 0.28);
}

// The visitor's red push button in a metal bezel.
void DrawButton(QPainter& p, QPointF c, double radius, const QColor& bezelLight, const QColor& bezelDark)
{
    QLinearGradient bezel(c.x(), c.y() - radius, c.x(), c.y() + radius);
    bezel.setColorAt(0, bezelLight);
    bezel.setColorAt(1, bezelDark);
    p.setPen(QPen(bezelDark.darker(170), 0.6));
    p.setBrush(bezel);
    p.drawEllipse(c, radius, radius);

    const double dome = radius * 0.72;
    QRadialGradient red(c + QPointF(-dome * 0.35, -dome * 0.4), dome * 1.3);
    red.setColorAt(0, QColor(0xff, 0xa0, 0x90));
    red.setColorAt(0.4, QColor(0xe5, 0x2d, 0x27));
    red.setColorAt(1, QColor(0x8a, 0x12, 0x10));
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawEllipse(c, dome, dome);
}

// The 10-slide model: a drum lying on its side in two cradles on a wooden plinth, turned a little so
// that its right end shows; the two eyepieces look out of its front.
void DrawCylinderViewer(QPainter& p)
{
    const QColor wood(0x7a, 0x4b, 0x2c);
    const QColor woodEdge(0x3a, 0x20, 0x10);
    const QColor metalEdge(0x12, 0x3a, 0x44);

    DrawGroundShadow(p, QPointF(49, 74.5), 45, 5);
    DrawBlock(p, 8, 63, 84, 71, 0, 10, wood, wood.darker(135), wood.lighter(130), woodEdge);

    // The cradles, mostly hidden behind the drum.
    for (double middle : { 26.0, 66.0 })
        DrawBlock(p, middle - 8, 44, middle + 8, 64, 3, 7, wood.lighter(110), wood.darker(125),
            wood.lighter(130), woodEdge);

    const double left = 14, right = 80, centreY = 33, radiusY = 21, capRadiusX = 8;
    QPainterPath body;
    body.addRect(QRectF(left, centreY - radiusY, right - left, 2 * radiusY));
    QPainterPath leftEnd;
    leftEnd.addEllipse(QPointF(left, centreY), capRadiusX, radiusY);
    body = body.united(leftEnd);
    QLinearGradient round(0, centreY - radiusY, 0, centreY + radiusY);
    round.setColorAt(0, QColor(0x3c, 0x8c, 0x9c));
    round.setColorAt(0.15, QColor(0x9c, 0xda, 0xe2));
    round.setColorAt(0.35, QColor(0x4c, 0xa2, 0xb2));
    round.setColorAt(0.8, QColor(0x22, 0x66, 0x78));
    round.setColorAt(1, QColor(0x13, 0x40, 0x4c));
    p.setPen(QPen(metalEdge, 0.9));
    p.setBrush(round);
    p.drawPath(body);

    // The right end of the drum, with a rim and the hub of the slide drum's axle.
    const QPointF cap(right, centreY);
    QLinearGradient end(right - capRadiusX, 0, right + capRadiusX, 0);
    end.setColorAt(0, QColor(0x2e, 0x7a, 0x8a));
    end.setColorAt(1, QColor(0x1c, 0x55, 0x62));
    p.setBrush(end);
    p.drawEllipse(cap, capRadiusX, radiusY);
    p.setPen(QPen(QColor(0x7c, 0xc4, 0xd0), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(cap, capRadiusX * 0.72, radiusY * 0.8);
    QLinearGradient chrome(0, centreY - 5, 0, centreY + 5);
    chrome.setColorAt(0, QColor(0xf0, 0xf3, 0xf4));
    chrome.setColorAt(1, QColor(0x7a, 0x88, 0x8e));
    p.setPen(QPen(metalEdge, 0.5));
    p.setBrush(chrome);
    p.drawEllipse(cap, 2.0, 5.0);

    // The dark eyepiece mount across the front.
    const QRectF mount(22.5, 19.5, 47, 24);
    QLinearGradient mountShade(0, mount.top(), 0, mount.bottom());
    mountShade.setColorAt(0, QColor(0x3a, 0x46, 0x4c));
    mountShade.setColorAt(1, QColor(0x12, 0x18, 0x1c));
    p.setPen(QPen(QColor(0x0a, 0x0e, 0x10), 0.8));
    p.setBrush(mountShade);
    p.drawRoundedRect(mount, 12, 12);

    const QColor chromeLight(0xf4, 0xf6, 0xf7), chromeDark(0x70, 0x7e, 0x85);
    DrawEyepiece(p, QPointF(36, 30.5), 8.0, 2.5, chromeLight, chromeDark);
    DrawEyepiece(p, QPointF(57, 30.5), 8.0, 2.5, chromeLight, chromeDark);
    DrawButton(p, QPointF(66, 48.5), 3.6, chromeLight, chromeDark);
}

// The 21-slide model: a tall wooden cabinet on a plinth, seen from the front and a little from the
// right, with brass eyepieces in a hood at the top, the button below them on the right and a
// loudspeaker grille.
void DrawBoxViewer(QPainter& p)
{
    const QColor wood(0x8c, 0x58, 0x34);
    const QColor woodEdge(0x3b, 0x21, 0x11);
    const QColor plinth(0x4a, 0x2e, 0x1c);

    DrawGroundShadow(p, QPointF(40, 86.5), 37, 5);
    DrawBlock(p, 7, 76, 57, 83, -3, 23, plinth, plinth.darker(135), plinth.lighter(140), woodEdge);

    const double left = 10, top = 14, right = 54, bottom = 76, depth = 20;
    DrawBlock(p, left, top, right, bottom, 0, depth, wood, wood.darker(140), wood.lighter(128), woodEdge);

    // A little grain on the front: faint lines that sway, darker than the wood.
    p.save();
    p.setClipRect(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
    p.setPen(QPen(QColor(0x4a, 0x28, 0x12, 60), 0.6));
    p.setBrush(Qt::NoBrush);
    for (double x = left + 5; x < right; x += 6.5) {
        QPainterPath grain(QPointF(x, top));
        grain.cubicTo(QPointF(x + 2.5, top + 20), QPointF(x - 2.5, top + 42), QPointF(x + 1, bottom));
        p.drawPath(grain);
    }
    p.restore();

    // The eyepiece hood stands out of the front.
    const QColor hood(0x2a, 0x22, 0x1c);
    DrawBlock(p, 13, 19, 51, 38, -4, 0, hood, hood.darker(140), hood.lighter(190), QColor(0x0c, 0x08, 0x06));

    const QColor brassLight(0xf6, 0xdc, 0x8c), brassDark(0x8a, 0x60, 0x1a);
    const QPointF hoodFront = Project(0, 0, -4);
    DrawEyepiece(p, hoodFront + QPointF(23, 28.5), 7.0, 1.5, brassLight, brassDark);
    DrawEyepiece(p, hoodFront + QPointF(41, 28.5), 7.0, 1.5, brassLight, brassDark);
    DrawButton(p, QPointF(44.5, 49), 4.2, brassLight, brassDark);

    // The loudspeaker grille: slots cut into the front.
    p.setPen(QPen(QColor(0x2e, 0x18, 0x0a), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (double y = 57.5; y <= 70; y += 4)
        p.drawLine(QPointF(17, y), QPointF(47, y));
}

// Draws a stroke twice, wide and dark under narrow and bright, so that it has a crisp edge on a light
// and on a dark background alike.
void DrawOutlinedStroke(QPainter& p, const QPainterPath& path, const QColor& edge, const QColor& fill)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(edge, 5.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(fill, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void DrawCross(QPainter& p)
{
    // Both strokes in one path, so that neither edge is drawn over the other's bright middle.
    QPainterPath cross;
    cross.moveTo(6.5, 6.5);
    cross.lineTo(18.5, 18.5);
    cross.moveTo(18.5, 6.5);
    cross.lineTo(6.5, 18.5);
    DrawOutlinedStroke(p, cross, QColor(0x9c, 0x12, 0x12), QColor(0xe8, 0x3a, 0x30));
}

void DrawTick(QPainter& p)
{
    QPainterPath tick;
    tick.moveTo(5.5, 13.5);
    tick.lineTo(10.5, 18.5);
    tick.lineTo(19.5, 6.5);
    DrawOutlinedStroke(p, tick, QColor(0x17, 0x6b, 0x2a), QColor(0x3c, 0xbf, 0x55));
}

// A warning sign as dialogs show it: an amber triangle with rounded corners,
// a dark edge, and an exclamation mark.
void DrawWarning(QPainter& p)
{
    QPainterPath triangle;
    triangle.moveTo(8, 1.6);
    triangle.lineTo(15, 14.2);
    triangle.lineTo(1, 14.2);
    triangle.closeSubpath();
    QLinearGradient amber(0, 1.6, 0, 14.2);
    amber.setColorAt(0, QColor(0xff, 0xd8, 0x4a));
    amber.setColorAt(1, QColor(0xf0, 0xa8, 0x10));
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(amber);
    p.drawPath(triangle);

    const QColor mark(0x30, 0x22, 0x00);
    p.setPen(QPen(mark, 1.9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 5.6), QPointF(8, 9.4));
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    p.drawEllipse(QPointF(8, 11.9), 1.05, 1.05);
}

struct Picture {
    const char* name;
    int width;
    int height;
    void (*draw)(QPainter&);
};

constexpr Picture pictures[] = {
    { "viewer_cylinder", 100, 82, DrawCylinderViewer },
    { "viewer_box", 80, 93, DrawBoxViewer },
    { "cross", 25, 25, DrawCross },
    { "tick", 25, 25, DrawTick },
    { "warning", 16, 16, DrawWarning },
};

// The picture as the program takes it in (picture_format.h).
QByteArray PictureBytes(const QImage& image)
{
    const qsizetype pixels = qsizetype(image.width()) * image.height();
    QByteArray bytes(qsizetype(PictureFormat::kHeaderSize) + 4 * pixels, '\0');
    qToLittleEndian<quint32>(quint32(image.width()), bytes.data());
    qToLittleEndian<quint32>(quint32(image.height()), bytes.data() + 4);
    // The image's rows follow each other without a gap: 4 bytes a pixel.
    qToLittleEndian<quint32>(image.constBits(), pixels, bytes.data() + PictureFormat::kHeaderSize);
    return bytes;
}

bool WritePicture(const Picture& picture, const QDir& folder, int scale)
{
    QImage image(picture.width * scale, picture.height * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        picture.draw(painter);
    }
    QString name = QString::fromLatin1(picture.name);
    if (scale != 1)
        name += QStringLiteral("@%1x").arg(scale);
    const QString path = folder.filePath(name + QStringLiteral(".argb"));
    const QByteArray bytes = PictureBytes(image);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "draw_pictures: cannot write %s\n", qPrintable(QDir::toNativeSeparators(path)));
        return false;
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fprintf(stderr, "draw_pictures: no folder %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (const Picture& picture : pictures)
        for (int scale : { 1, 2 })
            ok = WritePicture(picture, folder, scale) && ok;
    return ok ? 0 : 1;
}

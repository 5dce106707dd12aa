// Draws the program's icon, the front of the viewer with a stereo slide standing in its slot, and
// writes it into the icon theme folder given as the only argument: as PNG files
// hicolor/NxN/apps/ID.png, each drawn at its own size, and as the scalable hicolor/scalable/apps/ID.svg
// from the same drawing code.
//
// Every size is drawn, not scaled from a larger one: edges are put on whole pixels, and the small sizes
// leave out what would only blur (the glints, the red button, the pictures on the slide).

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRectF>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char* const kIconName = "io.github.slideviewer_config.SlideviewerConfig";

// The drawing's own coordinates run from 0 to 256 across the icon.
constexpr double kDesignSize = 256;
constexpr int kPixelSizes[] = { 16, 22, 24, 32, 48, 64, 128, 256 };

// Maps design units to the pixels of one size. Snapping moves an edge onto the nearest pixel boundary,
// so that a 16-pixel icon has crisp edges instead of half-covered grey ones; the SVG is not snapped.
struct Grid {
    double pixelsPerUnit;
    bool snap;
    bool small; // too few pixels for the fine details

    double Snap(double units) const
    {
        return snap ? std::round(units * pixelsPerUnit) / pixelsPerUnit : units;
    }
    QRectF Snap(const QRectF& r) const
    {
        return QRectF(QPointF(Snap(r.left()), Snap(r.top())), QPointF(Snap(r.right()), Snap(r.bottom())));
    }
    // A width of `units`, but never thinner than one pixel, and whole pixels when snapping.
    double Line(double units) const
    {
        double pixels = units * pixelsPerUnit;
        if (snap)
            pixels = std::round(pixels);
        return std::max(pixels, 1.0) / pixelsPerUnit;
    }
};

// A rounded box with a crisp dark edge: the edge is a larger box behind the filled one, not a pen
// centred on the border, so it covers whole pixels.
void FillEdgedBox(QPainter& p, const Grid& g, const QRectF& outer, double radius, double edge,
    const QColor& edgeColour, const QBrush& fill)
{
    const QRectF box = g.Snap(outer);
    const double e = g.Line(edge);
    p.setPen(Qt::NoPen);
    p.setBrush(edgeColour);
    p.drawRoundedRect(box, radius, radius);
    p.setBrush(fill);
    p.drawRoundedRect(box.adjusted(e, e, -e, -e), std::max(radius - e, 0.0), std::max(radius - e, 0.0));
}

void FillEdgedCircle(QPainter& p, const Grid& g, QPointF centre, double radius, double edge,
    const QColor& edgeColour, const QBrush& fill)
{
    FillEdgedBox(p, g, QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), radius, edge,
        edgeColour, fill);
}

// The stereo slide: a cream card standing in the slot on top, with its two pictures side by side.
void DrawSlide(QPainter& p, const Grid& g)
{
    const QRectF card(70, 14, 116, 56);
    FillEdgedBox(p, g, card, 6, 4, QColor(0x5a, 0x4a, 0x30), QColor(0xf4, 0xea, 0xd2));
    if (g.small)
        return;
    // Two small landscapes: sky over a green hill.
    for (double left : { 84.0, 134.0 }) {
        const QRectF frame = g.Snap(QRectF(left, 24, 38, 26));
        QLinearGradient sky(frame.topLeft(), frame.bottomLeft());
        sky.setColorAt(0, QColor(0x6e, 0xb6, 0xe8));
        sky.setColorAt(1, QColor(0xc8, 0xe8, 0xf8));
        p.setPen(Qt::NoPen);
        p.setBrush(sky);
        p.drawRect(frame);
        QPainterPath hill(QPointF(frame.left(), frame.bottom()));
        hill.lineTo(frame.left(), frame.top() + frame.height() * 0.65);
        hill.quadTo(QPointF(frame.center().x(), frame.top() + frame.height() * 0.2),
            QPointF(frame.right(), frame.top() + frame.height() * 0.7));
        hill.lineTo(frame.bottomRight());
        hill.closeSubpath();
        p.setBrush(QColor(0x3e, 0x9a, 0x4a));
        p.drawPath(hill);
    }
}

// The housing, round-edged and lit from above like the drum of the 10-slide model.
void DrawBody(QPainter& p, const Grid& g)
{
    const QRectF body(14, 56, 228, 172);
    QLinearGradient round(0, body.top(), 0, body.bottom());
    round.setColorAt(0, QColor(0x3c, 0x8c, 0x9c));
    round.setColorAt(0.12, QColor(0x9c, 0xda, 0xe2));
    round.setColorAt(0.35, QColor(0x4c, 0xa2, 0xb2));
    round.setColorAt(0.8, QColor(0x22, 0x66, 0x78));
    round.setColorAt(1, QColor(0x13, 0x40, 0x4c));
    FillEdgedBox(p, g, body, 40, 5, QColor(0x0e, 0x30, 0x38), round);

    // The slot the slide stands in.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0a, 0x1c, 0x22));
    p.drawRect(g.Snap(QRectF(62, 56, 132, g.small ? 16 : 10)));
}

// The dark mount across the front that holds the eyepieces.
void DrawMount(QPainter& p, const Grid& g)
{
    const QRectF mount(30, 92, 196, 100);
    QLinearGradient shade(0, mount.top(), 0, mount.bottom());
    shade.setColorAt(0, QColor(0x3a, 0x46, 0x4c));
    shade.setColorAt(1, QColor(0x12, 0x18, 0x1c));
    FillEdgedBox(p, g, mount, 50, 4, QColor(0x05, 0x08, 0x0a), shade);
}

// An eyepiece seen straight on: a chrome ring, the dark tube inside, the blue lens and a glint.
void DrawEyepiece(QPainter& p, const Grid& g, QPointF centre, double radius)
{
    QLinearGradient chrome(0, centre.y() - radius, 0, centre.y() + radius);
    chrome.setColorAt(0, QColor(0xf4, 0xf6, 0xf7));
    chrome.setColorAt(1, QColor(0x70, 0x7e, 0x85));
    FillEdgedCircle(p, g, centre, radius, 3, QColor(0x20, 0x28, 0x2c), chrome);

    const double inner = radius * (g.small ? 0.62 : 0.74);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x14, 0x18));
    p.drawEllipse(centre, inner, inner);

    const double lens = radius * (g.small ? 0.48 : 0.56);
    QRadialGradient glass(centre + QPointF(-lens * 0.35, -lens * 0.35), lens * 1.3);
    glass.setColorAt(0, QColor(0x9a, 0xe0, 0xf5));
    glass.setColorAt(0.45, QColor(0x2a, 0x7a, 0xb0));
    glass.setColorAt(1, QColor(0x08, 0x22, 0x3c));
    p.setBrush(g.small ? QBrush(QColor(0x3a, 0x96, 0xd0)) : QBrush(glass));
    p.drawEllipse(centre, lens, lens);
    if (g.small)
        return;

    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(centre + QPointF(-lens * 0.38, -lens * 0.38), lens * 0.28, lens * 0.28);
}

// The visitor's red button, below the right eyepiece.
void DrawButton(QPainter& p, const Grid& g)
{
    const QPointF centre(196, 206);
    const double radius = 11;
    QLinearGradient bezel(0, centre.y() - radius, 0, centre.y() + radius);
    bezel.setColorAt(0, QColor(0xf4, 0xf6, 0xf7));
    bezel.setColorAt(1, QColor(0x70, 0x7e, 0x85));
    FillEdgedCircle(p, g, centre, radius, 2, QColor(0x20, 0x28, 0x2c), bezel);

    const double dome = radius * 0.68;
    QRadialGradient red(centre + QPointF(-dome * 0.35, -dome * 0.4), dome * 1.3);
    red.setColorAt(0, QColor(0xff, 0xa0, 0x90));
    red.setColorAt(0.4, QColor(0xe5, 0x2d, 0x27));
    red.setColorAt(1, QColor(0x8a, 0x12, 0x10));
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawEllipse(centre, dome, dome);
}

void DrawIcon(QPainter& p, const Grid& g)
{
    DrawSlide(p, g);
    DrawBody(p, g);
    DrawMount(p, g);
    const double radius = g.small ? 42 : 38;
    DrawEyepiece(p, g, QPointF(g.Snap(84), g.Snap(142)), radius);
    DrawEyepiece(p, g, QPointF(g.Snap(172), g.Snap(142)), radius);
    if (!g.small)
        DrawButton(p, g);
}

// Writes `bytes` as FOLDER/ID.EXTENSION inside the theme folder, making FOLDER when it is missing.
bool WriteIconFile(const QDir& theme, const QString& folder, const char* extension, const QByteArray& bytes)
{
    const QString path
        = theme.filePath(folder + QLatin1Char('/') + QLatin1String(kIconName) + QLatin1Char('.') + extension);
    QSaveFile file(path);
    if (!theme.mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        std::fprintf(stderr, "draw_icon: cannot write %s\n", qPrintable(QDir::toNativeSeparators(path)));
        return false;
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    return true;
}

bool WritePng(const QDir& theme, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const Grid grid { size / kDesignSize, true, size < 32 };
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(grid.pixelsPerUnit, grid.pixelsPerUnit);
        DrawIcon(painter, grid);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 0 asks for the strongest compression; PNG loses nothing either way.
    if (!image.save(&buffer, "PNG", 0))
        return false;
    return WriteIconFile(theme, QStringLiteral("hicolor/%1x%1/apps").arg(size), "png", bytes);
}

bool WriteSvg(const QDir& theme)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(static_cast<int>(kDesignSize), static_cast<int>(kDesignSize)));
    svg.setViewBox(QRectF(0, 0, kDesignSize, kDesignSize));
    svg.setTitle(QStringLiteral("Slide Viewer Config"));
    svg.setDescription(QStringLiteral("The front of a 3D slide viewer with a stereo slide in its slot"));
    {
        QPainter painter(&svg);
        painter.setRenderHint(QPainter::Antialiasing);
        DrawIcon(painter, Grid { 1, false, false });
    }
    // The generator gives the size in millimetres, where icon themes expect pixels, and repeats the
    // painter's font on every shape, with a size of -1 that strict readers refuse; the icon has no text.
    QString text = QString::fromUtf8(bytes);
    text.replace(QRegularExpression(QStringLiteral(R"(width="[0-9.]+mm" height="[0-9.]+mm")")),
        QStringLiteral(R"(width="256" height="256")"));
    text.remove(QRegularExpression(QStringLiteral(R"(\s*font-(family|size|weight|style)="[^"]*")")));
    return WriteIconFile(theme, QStringLiteral("hicolor/scalable/apps"), "svg", text.toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_icon ICON_THEME_FOLDER\n");
        return 2;
    }
    const QDir theme(QString::fromLocal8Bit(argv[1]));
    if (!theme.exists()) {
        std::fprintf(stderr, "draw_icon: no folder %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (int size : kPixelSizes)
        ok = WritePng(theme, size) && ok;
    ok = WriteSvg(theme) && ok;
    return ok ? 0 : 1;
}

/*
 * Turns a recipe, made of a drawing name, a pixel size and a tone, into a transparent image
 * painted with vector shapes. A table built on first use maps names to painting functions that
 * share one signature, and draw() looks up the name, prepares a fresh painter and calls the
 * function found. Simple pictures paint directly in pixels. Glyphs are written for a fixed unit
 * box, and wrappers such as icon(), cell() and command() adapt them by scaling that box onto the
 * picture. Since each picture gets its own painter, a top-level drawing may leave pen, brush or
 * transform changed, while nested glyphs have to be bracketed by save and restore.
 */
#include "Artist.h"

#include "Glyphs.h"
#include "Palette.h"

#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>

namespace {

using Drawing = std::function<void(QPainter&, const QSizeF&, const QColor&)>;

// Maps a units.width() x units.height() box onto the picture, centred, keeping its shape.
void useUnits(QPainter& p, const QRectF& target, const QSizeF& units)
{
    // The smaller ratio wins, so the box fits both ways and the spare room is split evenly. A 100
    // x 64 box on a 34 x 22 picture gives min(0.34, 0.344) = 0.34, hence 34 x 21.76 pixels,
    // shifted down by 0.12. The transform stays on the painter, so a caller that paints more
    // afterwards must save and restore around this call.
    const double scale = qMin(target.width() / units.width(), target.height() / units.height());
    p.translate(target.center().x() - units.width() * scale / 2, target.center().y() - units.height() * scale / 2);
    p.scale(scale, scale);
}

// Runs a glyph written for a 100 x 100 box inside target, which is given in the caller's current
// coordinates, so calls can nest inside another unit box. Save and restore keep the glyph's pen,
// brush and transform from reaching whatever the caller paints next.
void glyphIn(QPainter& p, const QRectF& target, const std::function<void()>& glyph)
{
    p.save();
    useUnits(p, target, QSizeF(100, 100));
    glyph();
    p.restore();
}

QRectF whole(const QSizeF& size) { return QRectF(QPointF(0, 0), size); }

// The width is in current units and scales with the transform. Round caps reach half the width
// past each end point, so strokes need that much room at the edge of their box.
QPen pen(const QColor& c, double width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Icon glyphs fill the picture with a small margin.
Drawing icon(std::function<void(QPainter&, const QColor&)> glyph)
{
    // The glyph is captured by value because the returned function lives on in the table after
    // icon() has returned.
    return [glyph](QPainter& p, const QSizeF& size, const QColor& c) {
        // Five percent comes off each side. A 40 x 20 picture leaves a 36 x 18 box, in which the
        // square glyph ends up 18 x 18 and centred.
        const QRectF box = whole(size).adjusted(size.width() * 0.05, size.height() * 0.05,
                                                -size.width() * 0.05, -size.height() * 0.05);
        glyphIn(p, box, [&] { glyph(p, c); });
    };
}

// ---- title bar -------------------------------------------------------------

void drawLetters(QPainter& p, const QColor& c)
{
    // "UPS" as strokes in a 150 x 60 box
    p.setPen(pen(c, 10));
    p.setBrush(Qt::NoBrush);
    QPainterPath u;
    u.moveTo(8, 8);
    u.lineTo(8, 34);
    // Qt measures angles counter-clockwise from three o'clock, so this sweep runs from the left
    // side at (8, 33) under the bottom to the right side at (44, 33), where the next line goes up.
    u.arcTo(QRectF(8, 14, 36, 38), 180, 180);
    u.lineTo(44, 8);
    p.drawPath(u);
    QPainterPath letterP;
    letterP.moveTo(60, 52);
    letterP.lineTo(60, 8);
    letterP.lineTo(76, 8);
    // The negative sweep runs clockwise, from the top of the ellipse at (77, 8) round the right to
    // its bottom at (77, 32). The last line then closes the bowl against the stem.
    letterP.arcTo(QRectF(64, 8, 26, 24), 90, -180);
    letterP.lineTo(60, 32);
    p.drawPath(letterP);
    QPainterPath s;
    s.moveTo(140, 14);
    // At both joints, (104, 18) and (140, 40), the neighbouring control points share the joint's
    // x. The tangents are therefore vertical on both sides and the curve has no corner there.
    s.cubicTo(132, 4, 104, 4, 104, 18);
    s.cubicTo(104, 32, 140, 26, 140, 40);
    s.cubicTo(140, 56, 110, 56, 102, 46);
    p.drawPath(s);
}

// The tone is ignored, so the logo looks the same for each recipe. The symbol takes a 60 x 60
// square at the left of a 254 x 70 box, and the 150 x 60 lettering starts at x = 84 and ends at
// 234.
void logo(QPainter& p, const QSizeF& size, const QColor&)
{
    p.save();
    useUnits(p, whole(size), QSizeF(254, 70));
    glyphIn(p, QRectF(6, 5, 60, 60), [&] { Glyphs::power(p, Palette::accent()); });
    // This offset counts from the 254 x 70 box, because glyphIn() has already restored the
    // transform it used for the symbol.
    p.translate(84, 5);
    drawLetters(p, Palette::white());
    p.restore();
}

void appLogo(QPainter& p, const QSizeF& size, const QColor&)
{
    const QRectF r = whole(size).adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::navy());
    p.drawRoundedRect(r, size.width() * 0.2, size.height() * 0.2);
    // The inset is 18% of the plate, not of the picture. At 100 x 100 the plate is 96 wide, the
    // inset 17.28 and the symbol about 61.
    glyphIn(p, r.adjusted(r.width() * 0.18, r.height() * 0.18, -r.width() * 0.18, -r.height() * 0.18),
            [&] { Glyphs::power(p, Palette::green()); });
}

void logoBand(QPainter& p, const QSizeF& size, const QColor&)
{
    const double w = size.width();
    const double h = size.height();
    QLinearGradient g(0, 0, w, 0);
    g.setColorAt(0, Palette::navyLight());
    g.setColorAt(1, Palette::navy());
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The right edge slants from w - 14 at the top to w - 2 at the bottom, and the area beyond it
    // stays transparent. The accent line below follows the same two points, so change them
    // together.
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(w - 14, 0), QPointF(w - 2, h), QPointF(0, h)}));
    p.setPen(pen(Palette::accent(), 2));
    p.drawLine(QPointF(w - 14, 0), QPointF(w - 2, h));
}

void flagChina(QPainter& p, const QSizeF& size, const QColor&)
{
    p.fillRect(whole(size), QColor(0xDE, 0x29, 0x10));
    const QColor yellow(0xFF, 0xDE, 0x00);
    // Builds a star from ten points, 36 degrees apart, that alternate between the outer radius and
    // 0.4 of it. The angle starts at -90, which points up because y grows downwards, and turn
    // rotates the whole star in degrees.
    auto star = [&](const QPointF& centre, double radius, double turn) {
        QPolygonF points;
        for (int i = 0; i < 10; ++i) {
            const double r = (i % 2) ? radius * 0.4 : radius;
            const double a = qDegreesToRadians(-90 + turn + i * 36.0);
            points << centre + QPointF(r * qCos(a), r * qSin(a));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(yellow);
        p.drawPolygon(points);
    };
    // The layout is measured in twentieths of the height only, so a wider picture just gets more
    // plain field on the right. The stars reach to x = 13u, which a 30 x 20 picture (u = 1) holds
    // easily.
    const double u = size.height() / 20;
    star(QPointF(5 * u, 5 * u), 3 * u, 0);
    star(QPointF(10 * u, 2 * u), u, 30);
    star(QPointF(12 * u, 4 * u), u, 10);
    star(QPointF(12 * u, 7 * u), u, 0);
    star(QPointF(10 * u, 9 * u), u, 20);
}

void flagEngland(QPainter& p, const QSizeF& size, const QColor&)
{
    const double w = size.width();
    const double h = size.height();
    p.fillRect(whole(size), QColor(0x01, 0x21, 0x69));
    const QColor red(0xC8, 0x10, 0x2E);
    // Later strokes cover earlier ones, so the order matters: wide white diagonals, narrow red
    // ones on top, then the white cross and the red cross. The upright cross hides the point where
    // the diagonals meet.
    p.setPen(QPen(Qt::white, h * 0.2));
    p.drawLine(QPointF(0, 0), QPointF(w, h));
    p.drawLine(QPointF(w, 0), QPointF(0, h));
    p.setPen(QPen(red, h * 0.07));
    p.drawLine(QPointF(0, 0), QPointF(w, h));
    p.drawLine(QPointF(w, 0), QPointF(0, h));
    p.fillRect(QRectF(0, h * 0.35, w, h * 0.3), Qt::white);
    p.fillRect(QRectF(w / 2 - h * 0.15, 0, h * 0.3, h), Qt::white);
    // Red is 0.18 of the height on a white bar of 0.3, which leaves a white edge of 0.06 of the
    // height on each side.
    p.fillRect(QRectF(0, h * 0.41, w, h * 0.18), red);
    p.fillRect(QRectF(w / 2 - h * 0.09, 0, h * 0.18, h), red);
}

void flagRussia(QPainter& p, const QSizeF& size, const QColor&)
{
    const double h = size.height() / 3;
    p.fillRect(QRectF(0, 0, size.width(), h), Qt::white);
    p.fillRect(QRectF(0, h, size.width(), h), QColor(0x00, 0x39, 0xA6));
    // The last stripe takes whatever height remains after two thirds, so rounding can't leave a
    // gap at the bottom.
    p.fillRect(QRectF(0, 2 * h, size.width(), size.height() - 2 * h), QColor(0xD5, 0x2B, 0x1E));
}

// Wraps a flag painter and adds a thin frame. The frame has to come after the field, which would
// otherwise paint over it.
Drawing flag(Drawing field)
{
    return [field](QPainter& p, const QSizeF& size, const QColor& c) {
        field(p, size, c);
        p.setPen(QPen(Palette::border(), 1));
        p.setBrush(Qt::NoBrush);
        // Half a pixel of inset puts the one-pixel pen on pixel centres, so the line stays sharp
        // although antialiasing is on.
        p.drawRect(whole(size).adjusted(0.5, 0.5, -0.5, -0.5));
    };
}

// ---- backgrounds -------------------------------------------------------------

void menuTab(QPainter& p, const QSizeF& size, const QColor& c)
{
    const QRectF r = whole(size);
    // Here the tone acts as a state switch, not as a paint colour: exactly Palette::green() means
    // chosen, and another colour gives the normal look. plainTab() and pageButton() use the same
    // test, so a tone meant to select has to resolve to that very colour.
    const bool chosen = c == Palette::green();
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, chosen ? Palette::green() : Palette::navyLight());
    g.setColorAt(1, chosen ? Palette::greenLight() : Palette::navy());
    p.fillRect(r, g);
    QColor line = Palette::accent();
    if (!chosen)
        line.setAlpha(110);
    // The strip is painted over the gradient along the bottom edge, 3 pixels high and opaque when
    // chosen, otherwise 1 pixel and translucent.
    p.fillRect(QRectF(0, size.height() - (chosen ? 3 : 1), size.width(), chosen ? 3 : 1), line);
}

void plainTab(QPainter& p, const QSizeF& size, const QColor& c)
{
    // The 1.5 pen spreads 0.75 to each side of the outline, so one pixel of inset keeps the border
    // inside the picture.
    const QRectF r = whole(size).adjusted(1, 1, -1, -1);
    const bool chosen = c == Palette::green();
    p.setPen(QPen(chosen ? Palette::green() : Palette::accent(), 1.5));
    p.setBrush(chosen ? Palette::green() : Palette::navy());
    p.drawRoundedRect(r, 5, 5);
}

void fans(QPainter& p, const QSizeF& size, const QColor& c)
{
    p.setPen(QPen(Palette::border(), 1));
    p.setBrush(Palette::field());
    p.drawRoundedRect(whole(size).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // The width is split into four cells, with a square of 0.8 of the height centred in each. At
    // 120 x 30 a cell is 30 wide, the square 24, and the squares start at x = 3, 33, 63 and 93.
    // Below a width of 3.2 times the height they would overlap.
    const double cell = size.width() / 4;
    for (int i = 0; i < 4; ++i) {
        const QRectF box(i * cell + (cell - size.height() * 0.8) / 2, size.height() * 0.1,
                         size.height() * 0.8, size.height() * 0.8);
        glyphIn(p, box, [&] { Glyphs::fan(p, c); });
    }
}

void dottedPlate(QPainter& p, const QSizeF& size, const QColor&)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::lightBlue());
    p.drawRoundedRect(whole(size).adjusted(1, 1, -1, -1), 4, 4);
    // The dotted line is a second outline two pixels further in, drawn without a brush so that the
    // plate stays visible under it.
    p.setPen(QPen(Palette::navyLight(), 1.5, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(whole(size).adjusted(3, 3, -3, -3), 3, 3);
}

void cornerTopLeft(QPainter& p, const QSizeF& size, const QColor&)
{
    p.fillRect(QRectF(0, 0, size.width(), 3), Palette::green());
    p.fillRect(QRectF(0, 0, 3, size.height()), Palette::green());
}

void cornerBottomRight(QPainter& p, const QSizeF& size, const QColor&)
{
    p.fillRect(QRectF(0, size.height() - 3, size.width(), 3), Palette::green());
    p.fillRect(QRectF(size.width() - 3, 0, 3, size.height()), Palette::green());
}

void cornerBar(QPainter& p, const QSizeF& size, const QColor&)
{
    const QColor colours[3] = {Palette::greenLight(), Palette::green(), Palette::accent()};
    const double step = size.width() / 3;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        const double x = i * step;
        p.setBrush(colours[i]);
        // Each piece leans right by as much as the bar is high. At 96 x 6 the step is 32: the
        // first piece spans 6 to 31 at the top and 0 to 25 at the bottom, and the next starts its
        // foot at 32. The step must exceed the height by more than one pixel, or the slanted sides
        // cross.
        p.drawPolygon(QPolygonF({QPointF(x + size.height(), 0), QPointF(x + step - 1, 0),
                                 QPointF(x + step - 1 - size.height(), size.height()), QPointF(x, size.height())}));
    }
}

void band(QPainter& p, const QSizeF& size, const QColor&)
{
    p.fillRect(QRectF(0, size.height() - 4, size.width(), 2), Palette::lightBlue());
    // The end blocks are 6 pixels high and the line is centred on them. They are painted last to
    // cover its ends.
    p.fillRect(QRectF(0, size.height() - 6, size.width() * 0.15, 6), Palette::green());
    p.fillRect(QRectF(size.width() * 0.85, size.height() - 6, size.width() * 0.15, 6), Palette::green());
}

void titlePlate(QPainter& p, const QSizeF& size, const QColor&)
{
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, Palette::lightBlue());
    // The end stop has zero alpha, so the plate fades out towards the right and shows what lies
    // behind it.
    g.setColorAt(1, QColor(0xBD, 0xD2, 0xE9, 0));
    p.fillRect(whole(size), g);
    p.fillRect(QRectF(0, 0, 5, size.height()), Palette::green());
    p.fillRect(QRectF(0, size.height() - 1, size.width() * 0.8, 1), Palette::green());
}

void darkField(QPainter& p, const QSizeF& size, const QColor&)
{
    p.setPen(QPen(QColor(0x08, 0xB6, 0xF1), 1));
    p.setBrush(QColor(0x03, 0x4C, 0x80));
    p.drawRoundedRect(whole(size).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

void panel(QPainter& p, const QSizeF& size, const QColor&)
{
    p.setPen(QPen(Palette::border(), 2));
    p.setBrush(Palette::field());
    p.drawRoundedRect(whole(size).adjusted(1, 1, -1, -1), 8, 8);
    // Starting 14 pixels in keeps the strip clear of the rounded corners, which end 9 pixels from
    // the edge. It covers the inner half of the top border, so it is painted after the panel.
    p.fillRect(QRectF(14, 1, size.width() - 28, 3), Palette::green());
}

void backdrop(QPainter& p, const QSizeF& size, const QColor&)
{
    const QRectF r = whole(size).adjusted(1, 1, -1, -1);
    p.setPen(QPen(Palette::lightBlue(), 2));
    // With no brush the inside stays transparent, and only the frame and two corner brackets are
    // painted.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 10, 10);
    p.setPen(pen(Palette::green(), 4));
    const double arm = 30;
    p.drawPolyline(QPolygonF({QPointF(3, 3 + arm), QPointF(3, 3), QPointF(3 + arm, 3)}));
    // From here w and h are the coordinates of the lower right bracket corner, 3 pixels in from
    // the edges, not the picture size.
    const double w = size.width() - 3;
    const double h = size.height() - 3;
    p.drawPolyline(QPolygonF({QPointF(w, h - arm), QPointF(w, h), QPointF(w - arm, h)}));
}

void sidebar(QPainter& p, const QSizeF& size, const QColor&)
{
    p.fillRect(whole(size), Palette::navy());
    p.fillRect(QRectF(size.width() - 2, 0, 2, size.height()), Palette::navyLight());
}

void listFocus(QPainter& p, const QSizeF& size, const QColor&)
{
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, Palette::green());
    g.setColorAt(1, Palette::greenLight());
    p.fillRect(whole(size), g);
    p.fillRect(QRectF(0, 0, 4, size.height()), Palette::accent());
}

void scrollTrack(QPainter& p, const QSizeF& size, const QColor&)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::border());
    const double w = size.width() / 3;
    // A radius of half the track width makes both ends semicircles. The track fills the middle
    // third of the width and leaves the sides transparent.
    p.drawRoundedRect(QRectF((size.width() - w) / 2, 0, w, size.height()), w / 2, w / 2);
}

void scrollHandle(QPainter& p, const QSizeF& size, const QColor&)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::greenLight());
    p.drawRoundedRect(whole(size), size.width() / 2, size.width() / 2);
}

// Returns a triangle painter for one direction, filled with the tone. The flag is captured by
// value, so the two table entries stay independent.
Drawing arrow(bool up)
{
    return [up](QPainter& p, const QSizeF& size, const QColor& c) {
        const double w = size.width();
        const double h = size.height();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        if (up)
            p.drawPolygon(QPolygonF({QPointF(w / 2, h * 0.15), QPointF(w * 0.95, h * 0.85), QPointF(w * 0.05, h * 0.85)}));
        else
            p.drawPolygon(QPolygonF({QPointF(w * 0.05, h * 0.15), QPointF(w * 0.95, h * 0.15), QPointF(w / 2, h * 0.85)}));
    };
}

Drawing pageButton(bool previous)
{
    return [previous](QPainter& p, const QSizeF& size, const QColor& c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c == Palette::green() ? Palette::green() : Palette::border());
        p.drawRoundedRect(whole(size).adjusted(1, 1, -1, -1), 8, 8);
        const double cx = size.width() / 2;
        const double cy = size.height() / 2;
        const double d = size.height() * 0.22;
        // The sign mirrors the chevron about the centre. At height 50, d is 11 and the offset 6.6:
        // for the next page the tip lies at cx + 6.6 and the open ends at cx - 6.6, and for the
        // previous page these swap.
        const double dir = previous ? -1 : 1;
        p.setPen(pen(Palette::white(), size.height() * 0.1));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(cx - dir * d * 0.6, cy - d), QPointF(cx + dir * d * 0.6, cy),
                                  QPointF(cx - dir * d * 0.6, cy + d)}));
    };
}

// ---- keyboard ----------------------------------------------------------------

void keyBackspace(QPainter& p, const QColor& c)
{
    p.setPen(pen(c, 7));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({QPointF(8, 50), QPointF(32, 24), QPointF(90, 24), QPointF(90, 76), QPointF(32, 76)}));
    p.drawLine(QPointF(48, 38), QPointF(72, 62));
    p.drawLine(QPointF(72, 38), QPointF(48, 62));
}

void keySpace(QPainter& p, const QColor& c)
{
    p.setPen(pen(c, 8));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(12, 44), QPointF(12, 66), QPointF(88, 66), QPointF(88, 44)}));
}

void keyHide(QPainter& p, const QColor& c)
{
    p.setPen(pen(c, 6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 12, 84, 50), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Five keys 14 units apart run from x = 18 to 82, and two rows from y = 22 to 41. That stays
    // inside the outline and leaves room for the long bar at y = 47.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 5; ++col)
            p.drawRect(QRectF(18 + col * 14, 22 + row * 12, 8, 7));
    p.drawRect(QRectF(30, 47, 40, 7));
    p.setPen(pen(c, 7));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(36, 74), QPointF(50, 88), QPointF(64, 74)}));
}

void keyEnter(QPainter& p, const QColor& c)
{
    p.setPen(pen(c, 8));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(84, 18), QPointF(84, 60), QPointF(30, 60)}));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The filled head spans x = 10 to 34, so it covers the rounded end of the stroke, which stops
    // at x = 30.
    p.drawPolygon(QPolygonF({QPointF(10, 60), QPointF(34, 42), QPointF(34, 78)}));
}

void keySkin(QPainter& p, const QColor& c)
{
    QPainterPath palette;
    palette.addEllipse(QRectF(8, 12, 84, 76));
    QPainterPath thumb;
    thumb.addEllipse(QPointF(64, 66), 9, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Subtracting the thumb circle cuts a real hole, so the background shows through. Painting a
    // circle on top would need to know the background colour.
    p.drawPath(palette.subtracted(thumb));
    // The dots keep fixed palette colours, and only the body follows the tone. The two arrays are
    // read in step, so they need equal lengths.
    const QColor dots[4] = {Palette::white(), Palette::accent(), Palette::navy(), Palette::red()};
    const QPointF at[4] = {QPointF(30, 40), QPointF(50, 28), QPointF(70, 38), QPointF(30, 62)};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(dots[i]);
        p.drawEllipse(at[i], 7, 7);
    }
}

void badgeDot(QPainter& p, const QSizeF& size, const QColor& c)
{
    p.setPen(QPen(Palette::white(), 1));
    p.setBrush(c);
    p.drawEllipse(whole(size).adjusted(1, 1, -1, -1));
}

// ---- power-flow diagram ----------------------------------------------------------

// Cells are drawn in a 100 x 64 unit box (the 34 x 22 label).
Drawing cell(std::function<void(QPainter&, const QColor&)> glyph)
{
    return [glyph](QPainter& p, const QSizeF& size, const QColor& c) {
        p.save();
        // There is no margin here, unlike in icon(), so the leads of a symbol can run almost to
        // the sides of the label.
        useUnits(p, whole(size), QSizeF(100, 64));
        glyph(p, c);
        p.restore();
    };
}

void cellBox(QPainter& p, const QColor& c)
{
    p.setPen(pen(c, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(28, 6, 44, 52), 4, 4);
    p.drawLine(QPointF(30, 56), QPointF(70, 8));
}

// Draws both converter symbols from one routine. The wave goes to the lower right and the double
// bar to the upper left when toAc is true, and the two trade places otherwise. The leads meet the
// box at half height, y = 32.
void cellConverter(QPainter& p, const QColor& c, bool toAc)
{
    cellBox(p, c);
    const QPointF topLeft(40, 20);
    const QPointF bottomRight(60, 44);
    Glyphs::tilde(p, c, toAc ? bottomRight : topLeft, 14, 4);
    const QPointF dc = toAc ? topLeft : bottomRight;
    p.setPen(pen(c, 4));
    p.drawLine(dc + QPointF(-7, -4), dc + QPointF(7, -4));
    p.drawLine(dc + QPointF(-7, 4), dc + QPointF(7, 4));
    p.drawLine(QPointF(4, 32), QPointF(28, 32));
    p.drawLine(QPointF(72, 32), QPointF(96, 32));
}

void cellBattery(QPainter& p, const QColor& c)
{
    p.save();
    // Fits a glyph made for 100 x 100 units into the flatter cell, squeezed slightly more across
    // than down. It spans x = 18 to 82 and y = -4 to 68, so the outermost 5.6 units at its top and
    // bottom fall outside the cell.
    p.translate(18, -4);
    p.scale(0.64, 0.72);
    Glyphs::battery(p, c);
    p.restore();
}

void cellSource(QPainter& p, const QColor& c)
{
    p.setPen(pen(c, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 32), 24, 24);
    Glyphs::tilde(p, c, QPointF(50, 32), 28, 4);
}

void cellLoad(QPainter& p, const QColor& c)
{
    p.save();
    p.translate(24, 0);
    p.scale(0.64, 0.64);
    Glyphs::bolt(p, c);
    // Restoring first matters because the lead below is given in cell units. Under the scaled
    // transform it would be shorter, thinner and out of place.
    p.restore();
    p.setPen(pen(c, 4));
    p.drawLine(QPointF(6, 32), QPointF(30, 32));
}

void cellSwitch(QPainter& p, const QColor& c, bool closed)
{
    p.setPen(pen(c, 4));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(4, 40), QPointF(28, 40));
    p.drawLine(QPointF(72, 40), QPointF(96, 40));
    p.setBrush(c);
    p.drawEllipse(QPointF(30, 40), 4, 4);
    p.drawEllipse(QPointF(70, 40), 4, 4);
    // Both states share the left contact as the pivot. The closed blade reaches the right contact
    // at (70, 40), and the open one stops in the air at (66, 14).
    if (closed)
        p.drawLine(QPointF(30, 40), QPointF(70, 40));
    else
        p.drawLine(QPointF(30, 40), QPointF(66, 14));
}

void cellStaticSwitch(QPainter& p, const QColor& c)
{
    p.setPen(pen(c, 4));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(4, 32), QPointF(30, 32));
    p.drawLine(QPointF(70, 32), QPointF(96, 32));
    // Two upright rails join the branches in parallel: the upper one at y = 21 points right, the
    // lower one at y = 43 points left. The short lines at the end tie each branch to both rails.
    p.drawLine(QPointF(30, 12), QPointF(30, 52));
    p.drawLine(QPointF(70, 12), QPointF(70, 52));
    p.setBrush(c);
    // two thyristors in opposite directions
    p.drawPolygon(QPolygonF({QPointF(36, 12), QPointF(36, 30), QPointF(54, 21)}));
    p.drawLine(QPointF(56, 12), QPointF(56, 30));
    p.drawPolygon(QPolygonF({QPointF(64, 34), QPointF(64, 52), QPointF(46, 43)}));
    p.drawLine(QPointF(44, 34), QPointF(44, 52));
    p.drawLine(QPointF(30, 21), QPointF(36, 21));
    p.drawLine(QPointF(56, 21), QPointF(70, 21));
    p.drawLine(QPointF(30, 43), QPointF(44, 43));
    p.drawLine(QPointF(64, 43), QPointF(70, 43));
}

// The routes of the diagram in form coordinates; the picture sits at (2, 11).
void flowLine(QPainter& p, const QSizeF&, const QColor&)
{
    // Pairs of points, unscaled, so the picture must be large enough: after the shift the routes
    // reach x = 287 and y = 112. The gap from 154 to 188 on the upper route is 34 wide, exactly
    // one cell label.
    const QLineF routes[] = {
        {33, 62, 85, 62},   {88, 62, 88, 24},   {88, 24, 154, 24},  {188, 24, 255, 24}, {255, 24, 255, 62},
        {255, 62, 255, 100}, {187, 62, 255, 62}, {255, 100, 289, 100}, {225, 100, 255, 100},
        {145, 100, 195, 100}, {145, 100, 145, 123}, {122, 100, 145, 100}, {34, 100, 86, 100},
        {36, 62, 154, 62},
    };
    // Converts form coordinates to picture coordinates, so the node at (88, 62) lands on (86, 51).
    // If the picture moves on the form, this offset has to follow.
    p.translate(-2, -11);
    p.setPen(QPen(Palette::grey(), 1.5));
    for (const QLineF& route : routes)
        p.drawLine(route);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::grey());
    // Dots mark the points where routes branch, which tells them apart from plain corners.
    for (const QPointF& node : {QPointF(88, 62), QPointF(255, 62), QPointF(255, 100), QPointF(145, 100)})
        p.drawEllipse(node, 3, 3);
}

// ---- devices -----------------------------------------------------------------

void led(QPainter& p, const QPointF& at, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(at, 3.5, 3.5);
}

// Draws a small display with a sine trace, scaled to the rectangle it gets. The rectangle must be
// wider than 12, since 6 units are kept free on each side.
void screen(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(Palette::border(), 2));
    p.setBrush(Palette::lightBlue());
    p.drawRoundedRect(r, 3, 3);
    p.setPen(pen(Palette::navy(), 2));
    QPainterPath trace;
    trace.moveTo(r.left() + 6, r.center().y());
    // Twenty steps of 0.63 radians add up to 12.6, about 4 pi, so the trace shows two full waves
    // and ends near the centre line. The minus sign makes it rise first, because y grows
    // downwards.
    for (int i = 1; i <= 20; ++i)
        trace.lineTo(r.left() + 6 + i * (r.width() - 12) / 20, r.center().y() - r.height() * 0.25 * qSin(i * 0.63));
    p.drawPath(trace);
}

void cabinetBody(QPainter& p, const QRectF& r)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, Palette::navyLight());
    g.setColorAt(1, Palette::navy());
    p.setPen(QPen(Palette::border(), 2));
    p.setBrush(g);
    p.drawRoundedRect(r, 8, 8);
}

void deviceModular(QPainter& p, const QSizeF& size, const QColor&)
{
    const QRectF body(20, 10, size.width() - 40, size.height() - 30);
    cabinetBody(p, body);
    screen(p, QRectF(body.left() + 20, body.top() + 20, body.width() - 40, 50));
    // The slots sit at fixed 38-pixel steps, and the last one ends 348 below the top of the body.
    // As the body is 30 shorter than the picture, the picture has to be at least 378 high to
    // contain them.
    for (int i = 0; i < 7; ++i) {
        const QRectF slot(body.left() + 12, body.top() + 90 + i * 38, body.width() - 24, 30);
        p.setPen(QPen(Palette::border(), 1));
        p.setBrush(QColor(0x27, 0x4A, 0x80));
        p.drawRoundedRect(slot, 3, 3);
        led(p, QPointF(slot.right() - 12, slot.center().y()), Palette::green());
        p.fillRect(QRectF(slot.left() + 10, slot.center().y() - 2, slot.width() * 0.5, 4), Palette::grey());
    }
    p.fillRect(QRectF(body.left(), body.bottom(), 16, 12), Palette::navy());
    p.fillRect(QRectF(body.right() - 16, body.bottom(), 16, 12), Palette::navy());
}

void deviceRack(QPainter& p, const QSizeF& size, const QColor&)
{
    const QRectF frame(14, 10, size.width() - 28, size.height() - 20);
    p.setPen(QPen(Palette::border(), 2));
    p.setBrush(QColor(0x12, 0x26, 0x4A));
    p.drawRoundedRect(frame, 6, 6);
    p.fillRect(QRectF(frame.left() + 6, frame.top() + 6, 8, frame.height() - 12), Palette::grey());
    p.fillRect(QRectF(frame.right() - 14, frame.top() + 6, 8, frame.height() - 12), Palette::grey());
    // One height per unit, so the loop count below has to match. Together with six gaps of 8 they
    // take 364 pixels from y = 24 down to 388, which needs a picture at least 398 high to stay
    // inside the frame.
    const double heights[] = {60, 34, 34, 34, 34, 60, 60};
    double y = frame.top() + 14;
    for (int i = 0; i < 7; ++i) {
        const QRectF unit(frame.left() + 18, y, frame.width() - 36, heights[i]);
        cabinetBody(p, unit);
        if (i == 0)
            screen(p, unit.adjusted(10, 10, -40, -10));
        else
            p.fillRect(QRectF(unit.left() + 10, unit.center().y() - 2, unit.width() * 0.45, 4), Palette::grey());
        led(p, QPointF(unit.right() - 14, unit.center().y()), i == 0 ? Palette::accent() : Palette::green());
        y += heights[i] + 8;
    }
}

void deviceTower(QPainter& p, const QSizeF& size, const QColor&)
{
    // The body has a fixed height of 310 and stands 20 above the lower edge. A taller picture only
    // gains empty space above it, and one lower than 330 cuts off the top.
    const QRectF body(30, size.height() - 330, size.width() - 60, 310);
    cabinetBody(p, body);
    screen(p, QRectF(body.left() + 16, body.top() + 24, body.width() - 32, 44));
    glyphIn(p, QRectF(body.center().x() - 16, body.top() + 84, 32, 32), [&] { Glyphs::power(p, Palette::green()); });
    p.setPen(pen(Palette::navyLight(), 3));
    for (int i = 0; i < 8; ++i)
        p.drawLine(QPointF(body.left() + 20, body.top() + 150 + i * 16), QPointF(body.right() - 20, body.top() + 150 + i * 16));
}

// ---- command buttons -----------------------------------------------------------

using Glyph = std::function<void(QPainter&, const QColor&)>;

// A dark tile with a white glyph and, when given, a round badge at the bottom right.
Drawing command(Glyph main, Glyph badge = Glyph(), QColor badgeColour = Palette::green())
{
    return [main, badge, badgeColour](QPainter& p, const QSizeF& size, const QColor&) {
        p.save();
        useUnits(p, whole(size), QSizeF(100, 100));
        QLinearGradient g(0, 0, 0, 100);
        g.setColorAt(0, Palette::navyLight());
        g.setColorAt(1, Palette::navy());
        p.setPen(QPen(Palette::accent(), 1.5));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(2, 2, 96, 96), 18, 18);
        // An empty std::function tests false, which is how a tile without a badge is told apart.
        // With a badge the main glyph moves up and left to make room, and without one it is
        // centred in the tile.
        const QRectF mainBox = badge ? QRectF(14, 12, 64, 64) : QRectF(20, 20, 60, 60);
        glyphIn(p, mainBox, [&] { main(p, Palette::white()); });
        if (badge) {
            // The navy ring separates the badge from the main glyph, whose box runs to (78, 76)
            // and so lies partly under the circle centred on (72, 72).
            p.setPen(QPen(Palette::navy(), 3));
            p.setBrush(badgeColour);
            p.drawEllipse(QPointF(72, 72), 18, 18);
            glyphIn(p, QRectF(61, 61, 22, 22), [&] { badge(p, Palette::white()); });
        }
        p.restore();
    };
}

// These three fix the extra flag of a glyph function, so that it fits the two-argument Glyph type
// that icon() and command() accept.
Glyph soundOn() { return [](QPainter& p, const QColor& c) { Glyphs::speaker(p, c, true); }; }
Glyph soundOff() { return [](QPainter& p, const QColor& c) { Glyphs::speaker(p, c, false); }; }
Glyph inverter() { return [](QPainter& p, const QColor& c) { Glyphs::converter(p, c, true); }; }

// Builds the registry of names that a recipe may use. Nothing is painted here, only callables are
// stored. A new picture needs an entry in this function, and a name assigned twice would silently
// keep the later drawing.
QMap<QString, Drawing> table()
{
    QMap<QString, Drawing> t;
    t["logo"] = logo;
    t["applogo"] = appLogo;
    t["logoband"] = logoBand;
    t["help"] = icon(Glyphs::help);
    t["speaker"] = icon(soundOn());
    t["speakermute"] = icon(soundOff());
    t["user"] = icon(Glyphs::user);
    t["minimise"] = icon(Glyphs::minimise);
    t["close"] = icon(Glyphs::cross);
    t["flag.cn"] = flag(flagChina);
    t["flag.en"] = flag(flagEngland);
    t["flag.ru"] = flag(flagRussia);

    t["home"] = icon(Glyphs::house);
    t["cabinet"] = icon(Glyphs::cabinet);
    t["module"] = icon(Glyphs::module);
    t["record"] = icon(Glyphs::record);
    t["gear"] = icon(Glyphs::gear);
    t["sliders"] = icon(Glyphs::sliders);
    t["wave"] = icon(Glyphs::wave);

    t["tab.menu"] = menuTab;
    t["tab.plain"] = plainTab;
    t["fans"] = fans;
    t["dottedplate"] = dottedPlate;

    t["cell.source"] = cell(cellSource);
    t["cell.load"] = cell(cellLoad);
    t["cell.rectifier"] = cell([](QPainter& p, const QColor& c) { cellConverter(p, c, false); });
    t["cell.inverter"] = cell([](QPainter& p, const QColor& c) { cellConverter(p, c, true); });
    t["cell.battery"] = cell(cellBattery);
    t["cell.switchopen"] = cell([](QPainter& p, const QColor& c) { cellSwitch(p, c, false); });
    t["cell.switchclosed"] = cell([](QPainter& p, const QColor& c) { cellSwitch(p, c, true); });
    t["cell.staticswitch"] = cell(cellStaticSwitch);
    t["flowline"] = flowLine;

    t["corner.topleft"] = cornerTopLeft;
    t["cornerbar"] = cornerBar;
    t["corner.bottomright"] = cornerBottomRight;
    t["band"] = band;
    t["titleplate"] = titlePlate;
    t["darkfield"] = darkField;
    t["panel"] = panel;
    t["backdrop"] = backdrop;
    t["sidebar"] = sidebar;

    t["listfocus"] = listFocus;
    t["scrolltrack"] = scrollTrack;
    t["scrollhandle"] = scrollHandle;
    t["arrow.up"] = arrow(true);
    t["arrow.down"] = arrow(false);
    t["page.prev"] = pageButton(true);
    t["page.next"] = pageButton(false);

    t["key.backspace"] = icon(keyBackspace);
    t["key.space"] = icon(keySpace);
    t["key.hide"] = icon(keyHide);
    t["key.enter"] = icon(keyEnter);
    t["key.skin"] = icon(keySkin);
    t["plug.joined"] = icon([](QPainter& p, const QColor& c) { Glyphs::plug(p, c, true); });
    t["plug.apart"] = icon([](QPainter& p, const QColor& c) { Glyphs::plug(p, c, false); });
    t["badge"] = badgeDot;

    t["device.modular"] = deviceModular;
    t["device.rack"] = deviceRack;
    t["device.tower"] = deviceTower;

    t["cmd.battcheck"] = command(Glyphs::battery, Glyphs::check);
    t["cmd.battmaint"] = command(Glyphs::battery, Glyphs::wrench);
    t["cmd.floatcharge"] = command(Glyphs::battery, Glyphs::flat);
    t["cmd.boostcharge"] = command(Glyphs::battery, Glyphs::chevronsUp);
    t["cmd.stoptest"] = command(Glyphs::battery, Glyphs::stop, Palette::red());
    t["cmd.sound"] = command(soundOn());
    t["cmd.mute"] = command(soundOff());
    t["cmd.toinverter"] = command(inverter(), Glyphs::arrowRight);
    t["cmd.tobypass"] = command(Glyphs::bypass);
    t["cmd.leavebypass"] = command(Glyphs::bypass, Glyphs::cross, Palette::red());
    t["cmd.clearbatthist"] = command(Glyphs::battery, Glyphs::trash, Palette::red());
    t["cmd.clearfilter"] = command(Glyphs::mesh, Glyphs::clock);
    t["cmd.clearfault"] = command(Glyphs::warning, Glyphs::reset);
    t["cmd.clearhist"] = command(Glyphs::record, Glyphs::trash, Palette::red());
    t["cmd.clearfan"] = command(Glyphs::fan, Glyphs::reset);
    t["cmd.clearwave"] = command(Glyphs::wave, Glyphs::trash, Palette::red());
    t["cmd.restore"] = command(Glyphs::cabinet, Glyphs::reset);
    t["cmd.clearall"] = command(Glyphs::documents, Glyphs::trash, Palette::red());
    t["cmd.onoff"] = command(Glyphs::power);
    return t;
}

// The static local is built once, on the first call, and then shared read-only. Handing out a
// reference to the one map also matters to draw(), which compares iterators from two separate
// calls.
const QMap<QString, Drawing>& drawingTable()
{
    static const QMap<QString, Drawing> t = table();
    return t;
}

} // namespace

QImage Artist::draw(const Recipe& recipe)
{
    const auto it = drawingTable().constFind(recipe.drawing);
    // An unknown name, or a size whose width or height is zero or less, yields a null image, so
    // callers should test isNull(). The size check also keeps zero dimensions out of the scaling
    // code.
    if (it == drawingTable().constEnd() || recipe.size.isEmpty())
        return QImage();
    QImage image(recipe.size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and many drawings leave parts untouched, so it has to
    // be cleared to transparent first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The tone is resolved to a colour here, and the drawing decides whether to paint with it,
    // compare it or ignore it.
    it.value()(p, QSizeF(recipe.size), Palette::tone(recipe.tone));
    // Painting is finished explicitly, so that no painter is still active on the image when it is
    // returned.
    p.end();
    return image;
}

// Lists the names draw() accepts, in ascending order because QMap keeps its keys sorted.
QStringList Artist::drawings()
{
    return drawingTable().keys();
}

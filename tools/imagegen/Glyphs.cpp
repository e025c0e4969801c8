/*
 * Paints simple symbols with a painter in coordinates that run from 0 to 100, with y growing
 * downwards. Each glyph sets its pen and brush through outline() for strokes or solid() for fills
 * before drawing, and switches between the two where it needs both. These settings stay on the
 * painter when a glyph returns, so a caller that needs its old pen or brush has to save and
 * restore them. A glyph uses the one colour it is given, so its holes and gaps show whatever was
 * painted beneath.
 */
#include "Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// The width is in glyph units and grows with the painter's scale. Round caps reach half a width
// past each end point, so a line of width 8 ending at x = 82 is painted up to 86.
QPen line(const QColor& c, double width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Clearing the brush matters after solid(): with a brush still set, closed shapes and even open
// paths would be filled.
void outline(QPainter& p, const QColor& c, double width)
{
    p.setPen(line(c, width));
    p.setBrush(Qt::NoBrush);
}

void solid(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
}

// Fills a triangle whose point is at tip. Angles run counter-clockwise from pointing right, so 0
// points right and 90 up; the sine is added in y because y grows downwards. The base lies size
// behind the tip and is 1.2 * size wide. The painter is left in the solid() state, so call
// outline() before stroking again.
void arrowHead(QPainter& p, const QColor& c, const QPointF& tip, double angleDeg, double size)
{
    const double a = qDegreesToRadians(angleDeg);
    const QPointF back(tip.x() - size * qCos(a), tip.y() + size * qSin(a));
    const QPointF side(size * 0.6 * qSin(a), size * 0.6 * qCos(a));
    solid(p, c);
    p.drawPolygon(QPolygonF({tip, back + side, back - side}));
}

} // namespace

namespace Glyphs {

void battery(QPainter& p, const QColor& c)
{
    outline(p, c, 7);
    p.drawRoundedRect(QRectF(10, 28, 72, 44), 6, 6);
    solid(p, c);
    p.drawRoundedRect(QRectF(84, 40, 9, 20), 2, 2);
    // Bars start at x = 19, 38 and 57; the last ends at 71, inside the case edge at 82.
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(19 + i * 19, 37, 14, 26));
}

void speaker(QPainter& p, const QColor& c, bool sound)
{
    solid(p, c);
    p.drawPolygon(QPolygonF({QPointF(12, 37), QPointF(30, 37), QPointF(54, 16), QPointF(54, 84),
                             QPointF(30, 63), QPointF(12, 63)}));
    outline(p, c, 7);
    if (sound) {
        // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at -50 and spanning 100 centres both waves on the horizontal axis.
        p.drawArc(QRectF(42, 32, 30, 36), -50 * 16, 100 * 16);
        p.drawArc(QRectF(38, 17, 50, 66), -50 * 16, 100 * 16);
    } else {
        p.drawLine(QPointF(66, 38), QPointF(88, 62));
        p.drawLine(QPointF(88, 38), QPointF(66, 62));
    }
}

void gear(QPainter& p, const QColor& c)
{
    QPainterPath teeth;
    teeth.addEllipse(QPointF(50, 50), 31, 31);
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(50, 50);
        // The last operation added applies first: a tooth is turned about the origin, then moved
        // to the centre. It spans 24 to 44 units from there, so it is rooted in the disc of radius
        // 31 and stands out by 13.
        t.rotate(i * 45);
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-8, -44, 16, 20), 3, 3);
        // Uniting the shapes matters, since merely adding overlapping outlines to one path would
        // leave holes under the default odd-even fill.
        teeth = teeth.united(t.map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(50, 50), 13, 13);
    solid(p, c);
    p.drawPath(teeth.subtracted(hole));
}

void house(QPainter& p, const QColor& c)
{
    outline(p, c, 8);
    p.drawPolyline(QPolygonF({QPointF(10, 48), QPointF(50, 12), QPointF(90, 48)}));
    p.drawPolyline(QPolygonF({QPointF(22, 40), QPointF(22, 88), QPointF(78, 88), QPointF(78, 40)}));
    solid(p, c);
    p.drawRoundedRect(QRectF(41, 58, 18, 30), 3, 3);
}

void cabinet(QPainter& p, const QColor& c)
{
    outline(p, c, 7);
    p.drawRoundedRect(QRectF(24, 8, 52, 84), 5, 5);
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(34, 30 + i * 16), QPointF(56, 30 + i * 16));
    solid(p, c);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(65, 30 + i * 16), 4, 4);
    p.drawRect(QRectF(30, 78, 40, 6));
}

void module(QPainter& p, const QColor& c)
{
    outline(p, c, 7);
    // Frames 20 high at a pitch of 27 leave 7 between them, the pen width, so neighbouring strokes
    // just touch.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(12, 12 + i * 27, 76, 20), 4, 4);
    solid(p, c);
    for (int i = 0; i < 3; ++i) {
        p.drawEllipse(QPointF(76, 22 + i * 27), 4, 4);
        p.drawRect(QRectF(22, 19 + i * 27, 30, 6));
    }
}

void record(QPainter& p, const QColor& c)
{
    outline(p, c, 7);
    p.drawRoundedRect(QRectF(18, 14, 64, 78), 6, 6);
    solid(p, c);
    // Painted after the frame, so that it covers the middle of the top edge at y = 14.
    p.drawRoundedRect(QRectF(34, 6, 32, 16), 4, 4);
    for (int i = 0; i < 3; ++i) {
        p.drawEllipse(QPointF(32, 40 + i * 16), 4.5, 4.5);
        p.drawRoundedRect(QRectF(42, 37 + i * 16, 28, 6), 3, 3);
    }
}

void sliders(QPainter& p, const QColor& c)
{
    const double knob[3] = {34, 64, 44};
    // Pen and brush are set again on each pass because the track is stroked and the knob filled.
    // The knob goes last to lie over its track.
    for (int i = 0; i < 3; ++i) {
        const double x = 22 + i * 28;
        outline(p, c, 7);
        p.drawLine(QPointF(x, 10), QPointF(x, 90));
        solid(p, c);
        p.drawRoundedRect(QRectF(x - 11, knob[i] - 7, 22, 14), 4, 4);
    }
}

void wave(QPainter& p, const QColor& c)
{
    outline(p, c, 6);
    p.drawLine(QPointF(8, 50), QPointF(92, 50));
    p.drawLine(QPointF(12, 12), QPointF(12, 88));
    QPainterPath sine;
    for (int x = 0; x <= 76; ++x) {
        // One full period over 76 units; dividing by 76.0 keeps the fraction from being cut to an
        // integer. The minus sign makes the curve rise first: x = 19 gives (33, 20) and x = 57
        // gives (71, 80).
        const QPointF pt(14 + x, 50 - 30 * qSin(x / 76.0 * 2 * M_PI));
        if (x == 0)
            sine.moveTo(pt);
        else
            sine.lineTo(pt);
    }
    outline(p, c, 8);
    p.drawPath(sine);
}

void user(QPainter& p, const QColor& c)
{
    solid(p, c);
    p.drawEllipse(QPointF(50, 32), 19, 19);
    QPainterPath body;
    body.moveTo(14, 92);
    // With both control points at y = 58, the curve peaks at 66.5, clear of the head, which ends
    // at 51.
    body.cubicTo(14, 58, 86, 58, 86, 92);
    body.closeSubpath();
    p.drawPath(body);
}

void help(QPainter& p, const QColor& c)
{
    outline(p, c, 7);
    p.drawEllipse(QPointF(50, 50), 42, 42);
    QPainterPath q;
    q.moveTo(36, 38);
    q.cubicTo(36, 20, 64, 20, 64, 38);
    q.cubicTo(64, 50, 50, 50, 50, 62);
    p.drawPath(q);
    solid(p, c);
    p.drawEllipse(QPointF(50, 76), 5, 5);
}

void minimise(QPainter& p, const QColor& c)
{
    outline(p, c, 8);
    p.drawLine(QPointF(18, 60), QPointF(82, 60));
}

void cross(QPainter& p, const QColor& c)
{
    outline(p, c, 8);
    p.drawLine(QPointF(20, 20), QPointF(80, 80));
    p.drawLine(QPointF(80, 20), QPointF(20, 80));
}

void check(QPainter& p, const QColor& c)
{
    outline(p, c, 12);
    p.drawPolyline(QPolygonF({QPointF(20, 52), QPointF(42, 74), QPointF(80, 30)}));
}

void wrench(QPainter& p, const QColor& c)
{
    QTransform t;
    t.translate(50, 50);
    t.rotate(45);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(-8, -10, 16, 52), 6, 6);
    QPainterPath head;
    head.addEllipse(QPointF(0, -22), 20, 20);
    shape = shape.united(head);
    QPainterPath jaw;
    // The slot starts above the head's top edge at -42, so the jaw is open at the end. It stops at
    // -22, short of the handle, which begins at -10. The 45 degree turn then brings the head to
    // the upper right.
    jaw.addRect(QRectF(-7, -48, 14, 26));
    shape = shape.subtracted(jaw);
    solid(p, c);
    p.drawPath(t.map(shape));
}

void trash(QPainter& p, const QColor& c)
{
    outline(p, c, 8);
    p.drawLine(QPointF(16, 24), QPointF(84, 24));
    p.drawPolyline(QPolygonF({QPointF(38, 22), QPointF(40, 12), QPointF(60, 12), QPointF(62, 22)}));
    p.drawPolygon(QPolygonF({QPointF(24, 32), QPointF(76, 32), QPointF(70, 90), QPointF(30, 90)}));
    p.drawLine(QPointF(43, 44), QPointF(43, 78));
    p.drawLine(QPointF(57, 44), QPointF(57, 78));
}

void reset(QPainter& p, const QColor& c)
{
    outline(p, c, 10);
    // Runs from 100 degrees counter-clockwise to 380, that is 20, leaving an 80 degree gap at the
    // upper right.
    p.drawArc(QRectF(18, 18, 64, 64), 100 * 16, 280 * 16);
    arrowHead(p, c, QPointF(50, 6), 0, 22);
}

void clock(QPainter& p, const QColor& c)
{
    outline(p, c, 8);
    p.drawEllipse(QPointF(50, 50), 38, 38);
    p.drawPolyline(QPolygonF({QPointF(50, 26), QPointF(50, 52), QPointF(68, 62)}));
}

void stop(QPainter& p, const QColor& c)
{
    solid(p, c);
    p.drawRoundedRect(QRectF(26, 26, 48, 48), 6, 6);
}

void chevronsUp(QPainter& p, const QColor& c)
{
    outline(p, c, 10);
    p.drawPolyline(QPolygonF({QPointF(22, 50), QPointF(50, 24), QPointF(78, 50)}));
    p.drawPolyline(QPolygonF({QPointF(22, 78), QPointF(50, 52), QPointF(78, 78)}));
}

void flat(QPainter& p, const QColor& c)
{
    tilde(p, c, QPointF(50, 38), 56, 10);
    outline(p, c, 10);
    p.drawLine(QPointF(22, 68), QPointF(78, 68));
}

void arrowRight(QPainter& p, const QColor& c)
{
    outline(p, c, 10);
    p.drawLine(QPointF(16, 50), QPointF(62, 50));
    arrowHead(p, c, QPointF(88, 50), 0, 32);
}

void power(QPainter& p, const QColor& c)
{
    outline(p, c, 9);
    // Runs from 125 to 415 degrees, that is 55, so the 70 degree gap is centred on the top, where
    // the upright bar passes through.
    p.drawArc(QRectF(16, 18, 68, 68), 125 * 16, 290 * 16);
    p.drawLine(QPointF(50, 8), QPointF(50, 48));
}

void fan(QPainter& p, const QColor& c)
{
    outline(p, c, 6);
    p.drawEllipse(QPointF(50, 50), 42, 42);
    solid(p, c);
    for (int i = 0; i < 4; ++i) {
        QTransform t;
        t.translate(50, 50);
        // Blades sit at 20, 110, 200 and 290 degrees. Their tips reach 36 units out, inside the
        // ring's inner edge at 39, and the hub covers their inner ends.
        t.rotate(i * 90 + 20);
        QPainterPath blade;
        blade.addEllipse(QRectF(-9, -36, 18, 32));
        p.drawPath(t.map(blade));
    }
    p.drawEllipse(QPointF(50, 50), 8, 8);
}

void mesh(QPainter& p, const QColor& c)
{
    outline(p, c, 7);
    p.drawRoundedRect(QRectF(12, 12, 76, 76), 6, 6);
    // Only the pen changes, to a thinner one. The grid lines at 31, 50 and 69 cut the 76 unit
    // frame into four equal parts.
    p.setPen(line(c, 4));
    for (int i = 1; i < 4; ++i) {
        p.drawLine(QPointF(12 + i * 19, 12), QPointF(12 + i * 19, 88));
        p.drawLine(QPointF(12, 12 + i * 19), QPointF(88, 12 + i * 19));
    }
}

void documents(QPainter& p, const QColor& c)
{
    outline(p, c, 7);
    // Just the left and top edges of the rear sheet are drawn, because the unfilled front sheet
    // would not hide the rest.
    p.drawPolyline(QPolygonF({QPointF(16, 74), QPointF(16, 10), QPointF(62, 10)}));
    p.drawRoundedRect(QRectF(30, 24, 54, 68), 5, 5);
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(42, 42 + i * 15), QPointF(72, 42 + i * 15));
}

void warning(QPainter& p, const QColor& c)
{
    outline(p, c, 8);
    p.drawPolygon(QPolygonF({QPointF(50, 10), QPointF(92, 86), QPointF(8, 86)}));
    p.drawLine(QPointF(50, 38), QPointF(50, 60));
    solid(p, c);
    p.drawEllipse(QPointF(50, 73), 5, 5);
}

void converter(QPainter& p, const QColor& c, bool toAc)
{
    outline(p, c, 6);
    p.drawRoundedRect(QRectF(10, 10, 80, 80), 6, 6);
    p.drawLine(QPointF(14, 86), QPointF(86, 14));
    const QPointF topLeft(32, 32);
    const QPointF bottomRight(68, 68);
    // The wave marks the ac side and two parallel lines the dc side. With toAc the wave goes to
    // the bottom right, otherwise to the top left.
    const QPointF ac = toAc ? bottomRight : topLeft;
    const QPointF dc = toAc ? topLeft : bottomRight;
    tilde(p, c, ac, 28, 6);
    outline(p, c, 6);
    p.drawLine(dc + QPointF(-13, -6), dc + QPointF(13, -6));
    p.drawLine(dc + QPointF(-13, 6), dc + QPointF(13, 6));
}

void bypass(QPainter& p, const QColor& c)
{
    outline(p, c, 6);
    p.drawRoundedRect(QRectF(32, 54, 36, 30), 4, 4);
    p.drawLine(QPointF(6, 69), QPointF(32, 69));
    p.drawLine(QPointF(68, 69), QPointF(94, 69));
    outline(p, c, 8);
    QPainterPath hop;
    hop.moveTo(16, 64);
    hop.cubicTo(20, 10, 76, 10, 80, 48);
    p.drawPath(hop);
    // At -80 degrees the head points down and slightly right. Its base is centred near (78, 40),
    // so it covers the end of the curve at (80, 48).
    arrowHead(p, c, QPointF(82, 62), -80, 22);
}

void plug(QPainter& p, const QColor& c, bool joined)
{
    // Each half moves outwards by this much. Joined, the prongs end at x = 54, where the socket
    // starts; apart, they end at 42 and the socket starts at 66.
    const double gap = joined ? 0 : 12;
    solid(p, c);
    // plug: cable, body and two prongs pointing right
    p.drawRoundedRect(QRectF(20 - gap, 34, 22, 32), 5, 5);
    p.drawRect(QRectF(42 - gap, 39, 12, 6));
    p.drawRect(QRectF(42 - gap, 55, 12, 6));
    // socket opening to the left
    p.drawRoundedRect(QRectF(54 + gap, 32, 24, 36), 5, 5);
    outline(p, c, 7);
    p.drawLine(QPointF(6, 50), QPointF(20 - gap, 50));
    p.drawLine(QPointF(78 + gap, 50), QPointF(94, 50));
    if (!joined) {
        p.drawLine(QPointF(44, 18), QPointF(56, 82));
    }
}

void bolt(QPainter& p, const QColor& c)
{
    solid(p, c);
    p.drawPolygon(QPolygonF({QPointF(58, 6), QPointF(22, 56), QPointF(46, 56), QPointF(38, 94),
                             QPointF(78, 40), QPointF(54, 40)}));
}

// Two cubic curves, a crest then a trough, meet at the centre with the same slope. Each swings
// three quarters of h from the middle: width 56 gives h = 14 and a swing of 10.5. The painter is
// left in the outline() state.
void tilde(QPainter& p, const QColor& c, const QPointF& centre, double width, double penWidth)
{
    QPainterPath path;
    const double h = width / 4;
    path.moveTo(centre.x() - width / 2, centre.y());
    path.cubicTo(centre.x() - width / 4, centre.y() - h, centre.x() - width / 8, centre.y() - h, centre.x(), centre.y());
    path.cubicTo(centre.x() + width / 8, centre.y() + h, centre.x() + width / 4, centre.y() + h, centre.x() + width / 2, centre.y());
    outline(p, c, penWidth);
    p.drawPath(path);
}

} // namespace Glyphs

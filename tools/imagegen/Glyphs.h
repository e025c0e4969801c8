/*
 * Declares a set of free functions that paint one symbol each in a single colour, with flags
 * picking a variant where a symbol has two. They hold no state of their own and work directly on
 * the caller's painter, changing its pen and brush.
 */
#pragma once

#include <QColor>
#include <QPointF>

// A forward declaration is enough, as the painter is only passed by reference here.
class QPainter;

// Flat line glyphs drawn in a 100 x 100 unit box; the caller scales the painter.
namespace Glyphs {
void battery(QPainter& p, const QColor& c);
// With sound two arcs follow the cone, without it a small cross.
void speaker(QPainter& p, const QColor& c, bool sound);
void gear(QPainter& p, const QColor& c);
void house(QPainter& p, const QColor& c);
void cabinet(QPainter& p, const QColor& c);
void module(QPainter& p, const QColor& c);
void record(QPainter& p, const QColor& c);
void sliders(QPainter& p, const QColor& c);
void wave(QPainter& p, const QColor& c);
void user(QPainter& p, const QColor& c);
void help(QPainter& p, const QColor& c);
void minimise(QPainter& p, const QColor& c);
void cross(QPainter& p, const QColor& c);
void check(QPainter& p, const QColor& c);
void wrench(QPainter& p, const QColor& c);
void trash(QPainter& p, const QColor& c);
void reset(QPainter& p, const QColor& c);
void clock(QPainter& p, const QColor& c);
void stop(QPainter& p, const QColor& c);
void chevronsUp(QPainter& p, const QColor& c);
void flat(QPainter& p, const QColor& c);
void arrowRight(QPainter& p, const QColor& c);
void power(QPainter& p, const QColor& c);
void fan(QPainter& p, const QColor& c);
void mesh(QPainter& p, const QColor& c);
void documents(QPainter& p, const QColor& c);
void warning(QPainter& p, const QColor& c);
void converter(QPainter& p, const QColor& c, bool toAc);
void bypass(QPainter& p, const QColor& c);
// When not joined, the halves are drawn apart with a slash between them.
void plug(QPainter& p, const QColor& c, bool joined);
void bolt(QPainter& p, const QColor& c);

// A small "~" centred on a point.
void tilde(QPainter& p, const QColor& c, const QPointF& centre, double width, double penWidth);
} // namespace Glyphs

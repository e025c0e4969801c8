#ifndef KITPIXELS_H
#define KITPIXELS_H

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

// Helpers of the painted-widget tests: what a widget paints, and where screenshots go.
namespace KitPixels {

// What the widget paints itself, over a transparent image.
inline QImage render(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Colours equal within a small tolerance (antialiasing and alpha blending).
inline bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

inline bool saveArtifact(QWidget *widget, const QString &name)
{
    QDir().mkpath(QStringLiteral(UPS_ARTIFACT_DIR));
    return widget->grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/") + name);
}

} // namespace KitPixels

#endif // KITPIXELS_H

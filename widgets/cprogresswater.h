#ifndef CPROGRESSWATER_H
#define CPROGRESSWATER_H

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// A level indicator filled with two moving waves, in a rectangle (style 0), a ringed circle (1)
// or an ellipse (2), with the value as a percentage over it.
class CProgressWater : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(CProgressWater)

public:
    enum Style { Rect = 0, Circle = 1, Ellipse = 2 };

    explicit CProgressWater(QWidget *parent = nullptr);

    // Repaints only on a change.
    void setValue(double value);
    double value() const { return m_value; }

    void setMaxValue(double value) { m_maxValue = value; }
    double maxValue() const { return m_maxValue; }
    void setMinValue(double value) { m_minValue = value; }
    double minValue() const { return m_minValue; }
    void setStyle(int style) { m_style = style; }
    int style() const { return m_style; }
    void setWaveCount(int count) { m_waveCount = count; }
    int waveCount() const { return m_waveCount; }
    void setWaveColor(const QColor &color) { m_waveColor = color; }
    QColor waveColor() const { return m_waveColor; }
    void setWaveHeight(double height) { m_waveHeight = height; }
    double waveHeight() const { return m_waveHeight; }
    void setBorderWidth(int width) { m_borderWidth = width; }
    int borderWidth() const { return m_borderWidth; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    QColor textColor() const { return m_textColor; }
    void setBgColor(const QColor &color) { m_bgColor = color; }
    QColor bgColor() const { return m_bgColor; }
    void setInnerColor(const QColor &color) { m_innerColor = color; }
    QColor innerColor() const { return m_innerColor; }
    double phase() const { return m_phase; }

    // Share of the height above the water: 1 empty, 0 full, 0.5 outside the range or for a
    // range that is empty.
    static double level(double value, double minValue, double maxValue);
    static double nextPhase(double phase, int width);
    static QString valueText(double value, double minValue, double maxValue);

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_style = Circle;
    QColor m_waveColor{QStringLiteral("#00C0FC")};
    QColor m_textColor{Qt::white};
    QColor m_bgColor{Qt::transparent};
    QColor m_innerColor{Qt::transparent};
    QColor m_ringColor{QStringLiteral("#2BB0E9")};
    QFont m_textFont;
    double m_value = 0;
    double m_minValue = 0;
    double m_maxValue = 150;
    int m_waveCount = 1;
    double m_waveHeight = 0.1;
    double m_phase = 50;
    int m_borderWidth = 10;
    int m_timerId = 0;
};

#endif // CPROGRESSWATER_H

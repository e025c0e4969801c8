#ifndef DIAL_H
#define DIAL_H

#include <QColor>
#include <QString>
#include <QWidget>

// A painted half-circle gauge: grey band, ticks, a green value band, a needle and the value text.
// It only paints what its owner sets; values outside the range are drawn at the nearest end.
class Dial : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(Dial)
    Q_PROPERTY(double minValue READ getMinValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ getMaxValue WRITE setMaxValue)
    Q_PROPERTY(double m_value READ getValue WRITE setValue)
    Q_PROPERTY(int precision READ getPrecision WRITE setPrecision)
    Q_PROPERTY(int scaleMajor READ getScaleMajor WRITE setScaleMajor)
    Q_PROPERTY(int scaleMinor READ getScaleMinor WRITE setScaleMinor)
    Q_PROPERTY(int startAngle READ getStartAngle WRITE setStartAngle)
    Q_PROPERTY(int endAngle READ getEndAngle WRITE setEndAngle)
    Q_PROPERTY(QColor scaleColor READ getScaleColor WRITE setScaleColor)
    Q_PROPERTY(QColor pointerColor READ getPointerColor WRITE setPointerColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)

public:
    // Qt arc angles of the value band, in sixteenths of a degree.
    struct Arc {
        int start = 0;
        int span = 0;
    };

    explicit Dial(QWidget *parent = nullptr);

    // A negative minimum becomes 0, a maximum below 1 becomes 360.
    void setRange(int minValue, int maxValue);
    void setValue(double value);
    void setValue(int value);
    void setDataValid(bool valid);
    // Shown after the value ("%1 %2"); takes effect with the next repaint.
    void setUnit(const QString &unit);
    void setTitle(const QString &text);

    void setMinValue(double value);
    void setMaxValue(double value);
    void setPrecision(int precision);
    void setScaleMajor(int scaleMajor);
    void setScaleMinor(int scaleMinor);
    void setStartAngle(int startAngle);
    void setEndAngle(int endAngle);
    void setScaleColor(const QColor &color);
    void setPointerColor(const QColor &color);
    void setTextColor(const QColor &color);

    double getMinValue() const { return m_minValue; }
    double getMaxValue() const { return m_maxValue; }
    double getValue() const { return m_value; }
    int getPrecision() const { return m_precision; }
    int getScaleMajor() const { return m_scaleMajor; }
    int getScaleMinor() const { return m_scaleMinor; }
    int getStartAngle() const { return m_startAngle; }
    int getEndAngle() const { return m_endAngle; }
    QColor getScaleColor() const { return m_scaleColor; }
    QColor getPointerColor() const { return m_pointerColor; }
    QColor getTextColor() const { return m_textColor; }
    bool isDataValid() const { return m_valid; }
    QString unit() const { return m_unit; }
    QString title() const { return m_title; }

    QSize sizeHint() const override { return {50, 50}; }
    QSize minimumSizeHint() const override { return {10, 10}; }

    // The drawing rules, as pure functions of the values they use.
    // Band and needle are drawn only for a number over a range that is not empty.
    static bool drawsValue(double value, double minValue, double maxValue);
    // The value band from 9 o'clock clockwise to the value, clamped to the upper half.
    static Arc valueBand(double value, double minValue, double maxValue);
    // Needle rotation in degrees from straight down, the value clamped into the range.
    static double needleAngle(double value, double minValue, double maxValue, int startAngle, int endAngle);
    // scaleMajor × scaleMinor divisions give one tick more; none when that is negative.
    static int tickCount(int scaleMajor, int scaleMinor);
    static QString valueText(double value, double minValue, double maxValue, int precision,
                             const QString &unit, bool valid);
    QString valueText() const;

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_minValue = 0;
    double m_maxValue = 360;
    double m_value = 0;
    int m_precision = 1;
    int m_scaleMajor = 5;
    int m_scaleMinor = 4;
    int m_startAngle = 90;
    int m_endAngle = 90;
    QColor m_scaleColor{QStringLiteral("#D6D6D6")};
    QColor m_pointerColor{QStringLiteral("#6BAF63")};
    QColor m_textColor{Qt::black};
    QString m_unit;
    QString m_title;
    bool m_valid = true;
};

#endif // DIAL_H

#ifndef QROUNDPROGRESSBAR_H
#define QROUNDPROGRESSBAR_H

#include <QColor>
#include <QString>
#include <QWidget>

// A painted ring (style 0), pie (1) or thin line (2) with the value as a percentage in its middle.
// Every load ring of the panel is style 0 over 0 to 150 in the load colour mode.
class QRoundProgressBar : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QRoundProgressBar)

public:
    enum BarStyle { StyleDonut = 0, StylePie = 1, StyleLine = 2 };

    explicit QRoundProgressBar(QWidget *parent = nullptr);

    // The bounds are put in order; the value is clamped into them.
    void setRange(double min, double max);
    void setMinimum(double value);
    void setMaximum(double value);
    // Clamped into the range; an unchanged value does not repaint.
    void setValue(double value);
    void setValue(int value);
    void setDataValid(bool valid);
    // Not 0: the value arc is coloured by the load thresholds.
    void setLoadColorMode(int on);
    void setDecimals(int decimals);
    void setBarStyle(int style);
    void setStartAngle(double degrees);
    void setOutlinePenWidth(double width);
    void setDataPenWidth(double width);

    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    double value() const { return m_value; }
    bool isDataValid() const { return m_valid; }
    int loadColorMode() const { return m_loadColorMode; }
    int decimals() const { return m_decimals; }
    int barStyle() const { return m_barStyle; }

    // The drawing rules, as pure functions of the values they use.
    // Load colour: green below 60, yellow from 60 to 100, red above 100.
    static QColor loadColor(double value);
    // Clockwise span of the value arc in sixteenths of a degree; 0 for an empty range or NaN.
    static int arcSpan(double value, double min, double max);
    static QString valueText(double value, int decimals, bool valid);
    QString valueText() const;
    // Pixel size of the value text on a ring of width w: 18, or less where the widest text of
    // the range would reach the rim or the arcs of a small ring.
    static int textPixelSize(double w, const QString &widest);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawBase(QPainter &painter, const QRectF &base, const QRectF &inner) const;
    void drawValue(QPainter &painter, const QRectF &base, const QRectF &inner) const;

    double m_min = 0;
    double m_max = 100;
    double m_value = 0;
    int m_barStyle = StyleDonut;
    int m_decimals = 1;
    double m_startAngle = 90;
    double m_outlinePenWidth = 0;
    double m_dataPenWidth = 0;
    int m_loadColorMode = 0;
    bool m_valid = true;
};

#endif // QROUNDPROGRESSBAR_H

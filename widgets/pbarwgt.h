#ifndef PBARWGT_H
#define PBARWGT_H

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>
#include <QWidget>

// A painted ring gauge: an outer and an inner disc, a coloured arc growing clockwise from
// 12 o'clock by 2.375 degrees a percent, the percentage and a ring of 60 ticks.
class pBarWgt : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(pBarWgt)

public:
    explicit pBarWgt(QWidget *parent = nullptr);

    // Sets the text ("45 %") and the arc colour by the load thresholds.
    void setValue(double value);
    void setText(const QString &text);
    void setRatios(double arcWidth, double outer, double inner);
    void setOuterPen(const QPen &pen);
    void setInnerPen(const QPen &pen);
    void setOuterBrush(const QBrush &brush);
    void setInnerBrush(const QBrush &brush);
    void setArcBrush(const QBrush &brush);
    void setTextColor(const QColor &color);
    void setTextFont(const QFont &font);

    double value() const { return m_value; }
    QString text() const { return m_text; }
    QColor arcColor() const { return m_arcPen.color(); }

    // Clockwise arc span in sixteenths of a degree; held within one full turn.
    static int arcSpan(double value);
    static QColor arcColor(double value);
    static QString valueText(double value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value = 0;
    double m_arcWidthRatio = 1.0;
    double m_outerRatio = 0.8;
    double m_innerRatio = 0.6;
    QPen m_outerPen{Qt::NoPen};
    QPen m_innerPen{Qt::NoPen};
    QBrush m_outerBrush{QColor(QStringLiteral("#808080"))};
    QBrush m_innerBrush{QColor(QStringLiteral("#CBF6FE"))};
    QString m_text = QStringLiteral("0 %");
    QColor m_textColor{255, 250, 250};
    QFont m_textFont;
    QPen m_arcPen;
};

#endif // PBARWGT_H

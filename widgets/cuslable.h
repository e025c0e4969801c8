#ifndef CUSLABLE_H
#define CUSLABLE_H

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QString>

// A picture over a rounded, coloured cell; the power-flow diagram is made of them.
class cusLable : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY(cusLable)

public:
    explicit cusLable(QWidget *parent = nullptr);

    void setImage(const QString &path);
    void setBgColor(const QColor &color);
    QString image() const { return m_imagePath; }
    QColor bgColor() const { return m_bgColor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_imagePath;
    QPixmap m_scaled; // m_imagePath at m_scaledFor; empty until painted
    QSize m_scaledFor;
    QColor m_bgColor{Qt::transparent};
};

#endif // CUSLABLE_H

#ifndef CUSLABLE_H
#define CUSLABLE_H

#include <QColor>
#include <QLabel>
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
    QColor m_bgColor{Qt::transparent};
};

#endif // CUSLABLE_H

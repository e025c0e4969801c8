#ifndef FLOWLAYOUT_H
#define FLOWLAYOUT_H

#include <QLayout>
#include <QList>
#include <QStyle>

// Places its items left to right in rows, like words in a paragraph; items keep their size hint.
class FlowLayout : public QLayout
{
public:
    FlowLayout(QWidget *parent, int margin, int hGap, int vGap);
    FlowLayout(int margin, int hGap, int vGap);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    Q_DISABLE_COPY(FlowLayout)

    // Lays the items over rect (or only measures) and returns the height used.
    int placeItems(const QRect &rect, bool measureOnly) const;
    int styleGap(QStyle::PixelMetric metric) const;
    int itemGap(QLayoutItem *item, int stored, QStyle::PixelMetric metric, Qt::Orientation orientation) const;

    QList<QLayoutItem *> m_items;
    int m_hGap;
    int m_vGap;
};

#endif // FLOWLAYOUT_H

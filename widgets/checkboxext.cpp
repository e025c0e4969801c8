/*
 * Shows a list of numbers as a row of check boxes and reads the ticks back as numbers. Boxes are
 * created on demand and hidden, not deleted, when fewer are needed; tickedValues pairs box i with
 * value i purely by position.
 */
#include "checkboxext.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>

CheckBoxExt::CheckBoxExt(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
}

void CheckBoxExt::setValues(const QList<int> &values)
{
    const int n = values.size();
    if (n > 0)
        m_values = values;
    qDebug() << m_values;

    // With 2 boxes and 5 values d is 3, so three boxes are added.
    const int d = n - m_boxes.size();
    if (d > 0)
        addBoxes(d);
    else if (d < 0)
        hideLast(-d);

    if (n == 0 || n != m_boxes.size())
        return;
    for (int i = 0; i < n; ++i) {
        m_boxes[i]->setText(QString::number(m_values.at(i)));
        m_boxes[i]->setChecked(true);
        m_boxes[i]->show();
    }
}

QList<int> CheckBoxExt::tickedValues() const
{
    QList<int> ticked;
    // The two lists can differ in length because hidden boxes stay in m_boxes; the shorter one
    // bounds both lookups.
    const int n = qMin(m_values.size(), m_boxes.size());
    for (int i = 0; i < n; ++i) {
        if (m_boxes.at(i)->isChecked())
            ticked.append(m_values.at(i));
    }
    return ticked;
}

void CheckBoxExt::addBoxes(int n)
{
    for (int i = 0; i < n; ++i) {
        auto *box = new QCheckBox(this);
        box->setMinimumSize(80, 20);
        m_layout->addWidget(box);
        m_boxes.append(box);
    }
}

void CheckBoxExt::hideLast(int n)
{
    for (int i = m_boxes.size() - n; i < m_boxes.size(); ++i)
        m_boxes.at(i)->hide();
}

#ifndef CHECKBOXEXT_H
#define CHECKBOXEXT_H

#include <QList>
#include <QWidget>

class QCheckBox;
class QHBoxLayout;

// A row of check boxes, each labelled with one number.
class CheckBoxExt : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(CheckBoxExt)

public:
    explicit CheckBoxExt(QWidget *parent = nullptr);

    void setValues(const QList<int> &values);
    QList<int> tickedValues() const;

private:
    void addBoxes(int n);
    void hideLast(int n);

    QList<QCheckBox *> m_boxes;
    QList<int> m_values;
    QHBoxLayout *m_layout;
};

#endif // CHECKBOXEXT_H

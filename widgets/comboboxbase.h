#ifndef COMBOBOXBASE_H
#define COMBOBOXBASE_H

#include <QComboBox>

// The plain dark drop-down of the hour-and-minute box.
class ComboBoxBase : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY(ComboBoxBase)

public:
    explicit ComboBoxBase(QWidget *parent = nullptr);

    // The popup list is 100 wide.
    void setViewWidth();

signals:
    void sendCurrIndex(int index);

public slots:
    void curIndexClicked(int index);
};

#endif // COMBOBOXBASE_H

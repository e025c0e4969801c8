#include "timebox.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include "comboboxbase.h"

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

ComboBoxBase *numberBox(int entries, QWidget *parent)
{
    auto *box = new ComboBoxBase(parent);
    for (int i = 0; i < entries; ++i)
        box->addItem(twoDigits(i));
    box->setViewWidth();
    return box;
}

// Selects the entry showing n with two digits; the index found, -1 when there is none.
int select(ComboBoxBase *box, int n)
{
    const QSignalBlocker blocker(box);
    const int index = box->findText(twoDigits(n), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        box->setCurrentIndex(index);
    return index;
}

} // namespace

TimeBox::TimeBox(QWidget *parent)
    : QWidget(parent)
    , m_hourBox(numberBox(25, this))
    , m_minuteBox(numberBox(60, this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_hourBox);
    layout->addWidget(m_minuteBox);
    connect(m_hourBox, &ComboBoxBase::sendCurrIndex, this, &TimeBox::boxClickedHandle);
    connect(m_minuteBox, &ComboBoxBase::sendCurrIndex, this, &TimeBox::boxClickedHandle);
}

void TimeBox::setCurrVal(int value)
{
    m_hour = value / 60;
    m_minute = value % 60;
    qDebug() << "setCurrVal" << "m val " << m_hour << m_minute;
    m_hourIndex = select(m_hourBox, m_hour);
    m_minuteIndex = select(m_minuteBox, m_minute);
}

void TimeBox::boxClickedHandle()
{
    m_hour = int(m_hourBox->currentText().toUInt());
    m_minute = int(m_minuteBox->currentText().toUInt());
    emit sendChangeVal(QString::number(m_hour * 60 + m_minute));
}

/*
 * Splits a count of minutes over two combo boxes and joins a user's choice again. setCurrVal
 * remembers the value and selects its entries silently; a choice arrives in boxClickedHandle,
 * which emits the new count or falls back on the remembered one. Only setCurrVal changes m_value,
 * so an emitted choice does not yet alter what restore returns to.
 */
#include "timebox.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include "comboboxbase.h"

namespace {

// Pads to two digits, 7 to "07". Filling and searching both use it, so the texts match.
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

void fill(ComboBoxBase *box, int first, int last)
{
    // Clearing and adding entries moves the current index, which must not be reported as a choice.
    const QSignalBlocker blocker(box);
    box->clear();
    for (int i = first; i <= last; ++i)
        box->addItem(twoDigits(i));
    box->setViewWidth();
}

ComboBoxBase *numberBox(int last, QWidget *parent)
{
    auto *box = new ComboBoxBase(parent);
    fill(box, 0, last);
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
    , m_hourBox(numberBox(m_range.last / 60, this))
    , m_minuteBox(numberBox(59, this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_hourBox);
    layout->addWidget(m_minuteBox);
    connect(m_hourBox, &ComboBoxBase::sendCurrIndex, this, &TimeBox::boxClickedHandle);
    connect(m_minuteBox, &ComboBoxBase::sendCurrIndex, this, &TimeBox::boxClickedHandle);
}

void TimeBox::setRange(const MinuteRange &range)
{
    if (range.first == m_range.first && range.last == m_range.last)
        return;
    m_range = range;
    // Refilling drops the selection, so the value is selected anew afterwards. A range of 480 to
    // 1200 lists the hours 08 to 20.
    fill(m_hourBox, m_range.first / 60, m_range.last / 60);
    setCurrVal(m_value);
}

void TimeBox::restore()
{
    setCurrVal(m_value);
}

void TimeBox::setCurrVal(int value)
{
    m_value = value;
    m_hour = value / 60;
    m_minute = value % 60;
    qDebug() << "setCurrVal" << "m val " << m_hour << m_minute;
    m_hourIndex = select(m_hourBox, m_hour);
    m_minuteIndex = select(m_minuteBox, m_minute);
}

void TimeBox::boxClickedHandle()
{
    // Reads the text, not the index, because the hour list may start above 00.
    const int hour = int(m_hourBox->currentText().toUInt());
    const int minute = int(m_minuteBox->currentText().toUInt());
    if (!m_range.contains(hour * 60 + minute)) {
        restore();
        return;
    }
    m_hour = hour;
    m_minute = minute;
    emit sendChangeVal(QString::number(m_hour * 60 + m_minute));
}

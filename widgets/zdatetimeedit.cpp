/*
 * Shows a date and time that can be changed only through a calendar dialog or by code. A click on
 * the button runs showCalendarWidget(), which hands the current value to the dialog; the dialog's
 * dayClicked signal brings the new one to slotDayClicked(), and setDateTime() stores and displays
 * it.
 */
#include "zdatetimeedit.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>

#include "Buzzer.h"
#include "calendarwidget.h"
#include "appcontext.h"

namespace {
constexpr int kButtonRoom = 50;   // the 40 px button and its 10 px margin
}

ZDateTimeEdit::ZDateTimeEdit(QWidget *parent)
    : QDateTimeEdit(parent)
    , m_popupButton(new QPushButton(this))
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setReadOnly(true);
    // Neither the field nor its button takes the focus, so a touch leaves it where it was.
    setFocusPolicy(Qt::NoFocus);

    m_popupButton->setObjectName(QStringLiteral("popupButton"));
    m_popupButton->setIcon(QIcon(QStringLiteral(":/image/set2.png")));
    // Whole inside the 30 px button with a little room above and below.
    m_popupButton->setIconSize(QSize(26, 26));
    m_popupButton->setFocusPolicy(Qt::NoFocus);
    m_popupButton->setFixedSize(40, 30);
    m_popupButton->setCursor(Qt::PointingHandCursor);
    m_popupButton->setStyleSheet(QStringLiteral(
        "background-color: rgba(255, 255, 255, 0);border:0px solid gray;border-radius:0px;color: rgb(255, 255, 255);"));

    auto *layout = new QHBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_popupButton);
    // The right margin of 10 and the button width of 40 make up kButtonRoom; change them together,
    // or the text runs under the button.
    layout->setContentsMargins(0, 0, 10, 0);

    // The text stops short of the button at the right end.
    lineEdit()->setTextMargins(0, 0, kButtonRoom, 0);
    setDateTime(QDateTime::currentDateTime());
    connect(m_popupButton, &QPushButton::clicked, this, &ZDateTimeEdit::showCalendarWidget);
}

void ZDateTimeEdit::setDateTime(const QDateTime &dateTime)
{
    // Keeps the value as given, while the base class may bound what it displays to its own range.
    m_dateTime = dateTime;
    QDateTimeEdit::setDateTime(dateTime);
}

QSize ZDateTimeEdit::sizeHint() const
{
    return QDateTimeEdit::sizeHint() + QSize(kButtonRoom, 0);
}

QSize ZDateTimeEdit::minimumSizeHint() const
{
    return QDateTimeEdit::minimumSizeHint() + QSize(kButtonRoom, 0);
}

void ZDateTimeEdit::setDisplayFormat(const QString &format)
{
    QDateTimeEdit::setDisplayFormat(format);
}

void ZDateTimeEdit::showCalendarWidget()
{
    Buzzer::instance()->beep();
    CalendarWidget calendar(AppContext::dialogParent());
    calendar.setDateTime(m_dateTime);
    connect(&calendar, &CalendarWidget::dayClicked, this, &ZDateTimeEdit::slotDayClicked);
    // Blocks until the dialog closes, so the calendar can live on the stack; its connection ends
    // with it.
    calendar.exec();
}

void ZDateTimeEdit::slotDayClicked(QDateTime dt)
{
    setDateTime(dt);
}

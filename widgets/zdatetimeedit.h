#ifndef ZDATETIMEEDIT_H
#define ZDATETIMEEDIT_H

#include <QDateTime>
#include <QDateTimeEdit>

class QPushButton;

// A read-only date-time field for the touch panel: no typing, no steps; its button opens the
// calendar dialog, and the value confirmed there with strSure becomes the field's value.
class ZDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT
    Q_DISABLE_COPY(ZDateTimeEdit)

public:
    explicit ZDateTimeEdit(QWidget *parent = nullptr);

    QDateTime getDateTime() const { return m_dateTime; }
    void setDateTime(const QDateTime &dateTime);
    void setDisplayFormat(const QString &format);

    // Room for the text beside the calendar button.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void showCalendarWidget();

protected slots:
    void slotDayClicked(QDateTime dt);

private:
    QDateTime m_dateTime;
    QPushButton *m_popupButton;
};

#endif // ZDATETIMEEDIT_H

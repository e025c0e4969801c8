#ifndef EXCELTHREAD_H
#define EXCELTHREAD_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include "alarmrows.h"

// Writes an alarm list to a workbook in a short-lived thread of its own: a title row, then one
// sheet row per alarm row of four cells, each in its row's colour. It works on its own copy of
// the rows and of the titles, so it never touches the language plug-in.
class excelThread : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY(excelThread)

public:
    excelThread(const QList<AlmRowStruct> &rows, const QStringList &titles, QObject *parent = nullptr);

    void setFileName(const QString &name) { m_fileName = name; }

signals:
    // The workbook was saved whole; sigError when it was not.
    void sigfinish();
    void sigError();

protected:
    void run() override;

private:
    QString m_fileName;
    QList<AlmRowStruct> m_rows;
    QStringList m_titles;
};

#endif // EXCELTHREAD_H

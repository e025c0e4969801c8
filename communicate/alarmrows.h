#ifndef ALARMROWS_H
#define ALARMROWS_H

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "StsVal.h"

// One row of an alarm table: its cell texts and the colour name of its text.
struct AlmRowStruct {
    QStringList cells;
    QString color = QStringLiteral("#fc5328");
};

// Turns the JSON-list reply rows of the active alarm list into display rows, newest first:
// number, local time "yyyy/MM/dd hh:mm:ss" and name ("bId#" and the word of nameStrId). Only
// UPS alarms (device type 2) are kept. Returns fill; out is rebuilt only when fill is true.
bool parseSocketData(const QList<QMap<QString, QString> > &rows, bool fill,
                     QList<AlmRowStruct> *out, StsVal status);
// The row colour of an alarm level.
QString getAlarmColor(int almLevel);

#endif // ALARMROWS_H

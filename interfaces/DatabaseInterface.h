#ifndef DATABASEINTERFACE_H
#define DATABASEINTERFACE_H

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtPlugin>

class LanguageInterface;

// Slots 2, 3 and 6 hold operations the program never calls; the order of all slots is fixed.
class DatabaseInterface
{
public:
    virtual ~DatabaseInterface() = default;
    virtual int interfaceVersion() const = 0;
    virtual bool isOpen() const = 0;
    virtual bool openDataBase(QString path, QString connName, QSqlDatabase &db) = 0;
    virtual bool setDataBase(QSqlDatabase &db, int devType, int devId) = 0;
    virtual QString lastError() const = 0;
    // Returns the page count; rows holds that page's six-text records, count the total.
    virtual int getHisAlarm(LanguageInterface *lang, int devType, QVector<int> modules,
                            QVector<int> levels, QDateTime from, QDateTime to,
                            int page, int rowsPerPage, QList<QStringList> &rows, int &count) = 0;
    virtual bool getAllHisAlarm(QList<QStringList> &rows) = 0;
    virtual void closeDataBase() = 0;
};

#define DatabaseInterface_iid "DatabaseInterface.Plugin.InterfacePlugin"
Q_DECLARE_INTERFACE(DatabaseInterface, DatabaseInterface_iid)

#endif // DATABASEINTERFACE_H

#ifndef DATABASE_H
#define DATABASE_H

#include <QMap>
#include <QObject>
#include <QPair>
#include <QStringList>

#include "DatabaseInterface.h"

// Opens the program's SQLite files under the connection names callers give, and reads the
// device's history copy page by page, newest record first.
class DataBase : public QObject, public DatabaseInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DatabaseInterface_iid)
    Q_INTERFACES(DatabaseInterface)
    Q_DISABLE_COPY(DataBase)

public:
    explicit DataBase(QObject *parent = nullptr);
    ~DataBase() override = default;

    int interfaceVersion() const override;
    bool isOpen() const override;
    bool openDataBase(QString path, QString connName, QSqlDatabase &db) override;
    bool setDataBase(QSqlDatabase &db, int devType, int devId) override;
    QString lastError() const override;
    int getHisAlarm(LanguageInterface *lang, int devType, QVector<int> modules,
                    QVector<int> levels, QDateTime from, QDateTime to,
                    int page, int rowsPerPage, QList<QStringList> &rows, int &count) override;
    bool getAllHisAlarm(QList<QStringList> &rows) override;
    void closeDataBase() override;

private:
    bool readHistory(int devType, qint64 offset, qint64 limit, QList<QStringList> &rows, int &total);
    void fail(const QString &text);

    QStringList m_connNames;                     // connections opened through openDataBase
    QMap<QPair<int, int>, QString> m_devConns;   // (devType, devId) -> connection name
    QString m_lastError;
};

#endif // DATABASE_H

#include "deviceside.h"

#include <QDebug>

#include "mydatabase.h"

namespace {

// Until the data core offers start and stop, a connect reports that the device side did not
// start; these overloads pick the real operations as soon as MyDataBase declares them.
template<typename Db>
auto startImage(Db &db, int) -> decltype(bool(db.init()))
{
    return db.init();
}

template<typename Db>
bool startImage(Db &, long)
{
    qCritical() << "device side start not available";
    return false;
}

template<typename Db>
auto stopImage(Db &db, const QString &portName, int) -> decltype(db.stop(portName), void())
{
    db.stop(portName);
}

template<typename Db>
void stopImage(Db &, const QString &, long)
{
}

} // namespace

namespace DeviceSide {

bool start()
{
    return startImage(g_dataBase, 0);
}

void stop(const QString &portName)
{
    stopImage(g_dataBase, portName, 0);
}

} // namespace DeviceSide

/*
 * Reads and writes settings kept in two INI files of the same name, one in the program folder and
 * one in the customer folder. The language lives in the first and is cached in s_languageId, which
 * setLanguageId compares against to detect a change. The two model settings are written to the
 * customer file through writeDeviceKey. Each write is followed by a sync, so it is attempted
 * before the function returns.
 */
#include "configini.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QEvent>
#include <QFile>
#include <QSettings>
#include <QWidget>

#include "CustomEventType.h"
#include "DataFolders.h"

Q_LOGGING_CATEGORY(lcSettings, "main.settings")

namespace {

int s_languageId = 0;

// Writes nothing unless the program-folder file exists. A failed write is only logged, so true
// does not prove that the value was saved.
bool writeDeviceKey(const QString &key, int proto)
{
    if (!QFile::exists(programConfigPath()))
        return false;
    QSettings settings(deviceConfigPath(), QSettings::IniFormat);
    settings.setValue(key, QString::number(proto));
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(lcSettings) << "cannot write" << deviceConfigPath();
    return true;
}

} // namespace

QString programConfigPath()
{
    return QStringLiteral("%1/qt_config.ini").arg(DataFolders::programDir());
}

QString deviceConfigPath()
{
    return QStringLiteral("%1/qt_config.ini").arg(DataFolders::customerDir());
}

void initConfigIni()
{
    const QString path = programConfigPath();
    // Defaults go only into a new file, so saved choices survive a restart.
    if (QFile::exists(path))
        return;
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("user_Info/screenSaver_enable"), QStringLiteral("1"));
    settings.setValue(QStringLiteral("user_Info/screenSaver_interval"), QStringLiteral("3"));
    settings.setValue(QStringLiteral("user_Info/languageId"), QStringLiteral("0"));
    settings.setValue(QStringLiteral("user_Info/sysType"), QStringLiteral("0"));
    settings.setValue(QStringLiteral("user_Info/homeModel"), QStringLiteral("0"));
    settings.sync();
}

bool setLanguageId(int id)
{
    if (id == s_languageId || id > 2)
        return false;
    // Recorded before the events go out, so a widget that handles one already finds the new id in
    // currentLanguageId().
    s_languageId = id;
    const auto widgets = QApplication::allWidgets();
    // Each widget needs an event of its own, because the event queue takes ownership and deletes
    // it after delivery.
    for (QWidget *w : widgets)
        QCoreApplication::postEvent(w, new QEvent(QEvent::Type(eEventLanguage)));

    // The new language is already in effect here; without the file it just is not remembered.
    if (!QFile::exists(programConfigPath()))
        return false;
    QSettings settings(programConfigPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("user_Info/languageId"), QString::number(id));
    settings.sync();
    return true;
}

void initLanguageId(int id)
{
    // An id outside the range leaves the recorded one in place.
    if (id >= 0 && id <= 2)
        s_languageId = id;
}

int currentLanguageId()
{
    return s_languageId;
}

bool setSysType(int proto)
{
    return writeDeviceKey(QStringLiteral("user_Info/sysType"), proto);
}

bool setHomeModel(int proto)
{
    return writeDeviceKey(QStringLiteral("user_Info/homeModel"), proto);
}

int getLanguageId()
{
    if (QFile::exists(programConfigPath())) {
        QSettings settings(programConfigPath(), QSettings::IniFormat);
        const int id = settings.value(QStringLiteral("user_Info/languageId"), 0).toInt();
        // Also replaces the recorded id, so a later setLanguageId with the same id counts as no
        // change. A stored 7 becomes 0.
        s_languageId = (id >= 0 && id <= 2) ? id : 0;
    }
    return s_languageId;
}

unsigned int getSysType()
{
    if (!QFile::exists(deviceConfigPath()))
        return 0;
    QSettings settings(deviceConfigPath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("user_Info/sysType"), 0).toUInt();
}

int getHomeModel()
{
    if (!QFile::exists(programConfigPath()))
        return 0;
    QSettings settings(deviceConfigPath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("user_Info/homeModel"), 0).toInt();
}

QString getLanguageName(int id)
{
    switch (id) {
    case 0:
        return QString::fromUtf8("简体中文");
    case 1:
        return QStringLiteral("English");
    case 2:
        return QString::fromUtf8("Русский");
    default:
        return QString();
    }
}

QString getLanguageIcon(int id)
{
    switch (id) {
    case 0:
        return QStringLiteral(":/image/Chinese.png");
    case 1:
        return QStringLiteral(":/image/English.png");
    case 2:
        return QStringLiteral(":/image/Russian.png");
    default:
        return QString();
    }
}

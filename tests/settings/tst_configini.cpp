/*
 * Checks the ini settings functions against files on disk, read back through a separate QSettings
 * or as plain text. init() deletes both files before each test, so no test sees another's files
 * and a missing program file is itself a case. Language changes are seen through widgets that
 * count posted events, which arrive only once processEvents() runs.
 */
#include <QApplication>
#include <QSettings>
#include <QtTest>

#include "configini.h"

// Counts the language events a widget receives.
class EventCounter : public QWidget
{
public:
    int languageEvents = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::Type(1003))
            ++languageEvents;
        return QWidget::event(e);
    }
};

class TstConfigIni : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaultsWrittenOnceAndLeftAlone();
    void languageChoicePostsOnlyOnRealChange();
    void modelGoesToDeviceFileOnlyWithProgramFile();
    void languageLookups();
};

void TstConfigIni::init()
{
    QFile::remove(programConfigPath());
    QFile::remove(deviceConfigPath());
}

static QString iniText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TstConfigIni::defaultsWrittenOnceAndLeftAlone()
{
    initConfigIni();
    {
        QSettings s(programConfigPath(), QSettings::IniFormat);
        QCOMPARE(s.value("user_Info/screenSaver_enable").toString(), QString("1"));
        QCOMPARE(s.value("user_Info/screenSaver_interval").toString(), QString("3"));
        QCOMPARE(s.value("user_Info/languageId").toString(), QString("0"));
        QCOMPARE(s.value("user_Info/sysType").toString(), QString("0"));
        QCOMPARE(s.value("user_Info/homeModel").toString(), QString("0"));
        s.setValue("user_Info/languageId", "2");
        s.remove("user_Info/homeModel");
    }
    // The block above has closed its QSettings, so the edits are on disk before the text is read.
    // The second initConfigIni() must keep language 2 and must not restore the removed homeModel.
    const QString edited = iniText(programConfigPath());
    initConfigIni();
    QCOMPARE(iniText(programConfigPath()), edited);
}

void TstConfigIni::languageChoicePostsOnlyOnRealChange()
{
    initConfigIni();
    EventCounter a, b;
    QVERIFY(setLanguageId(1));
    QCoreApplication::processEvents();
    QCOMPARE(a.languageEvents, 1);
    QCOMPARE(b.languageEvents, 1);
    QCOMPARE(QSettings(programConfigPath(), QSettings::IniFormat).value("user_Info/languageId").toString(),
             QString("1"));

    QVERIFY(!setLanguageId(1));   // same choice
    QVERIFY(!setLanguageId(3));   // outside the list
    QCoreApplication::processEvents();
    QCOMPARE(a.languageEvents, 1);

    QFile::remove(programConfigPath());
    // The result tells whether the choice was saved, not whether it took effect: it is false here,
    // yet the event count goes from 1 to 2 and getLanguageId() returns 2 with no program file
    // present.
    QVERIFY(!setLanguageId(2));   // still posted, nothing saved
    QCoreApplication::processEvents();
    QCOMPARE(a.languageEvents, 2);
    QVERIFY(!QFile::exists(programConfigPath()));
    QCOMPARE(getLanguageId(), 2);
}

void TstConfigIni::modelGoesToDeviceFileOnlyWithProgramFile()
{
    QVERIFY(!setSysType(3));
    QVERIFY(!QFile::exists(deviceConfigPath()));

    initConfigIni();
    QVERIFY(setSysType(3));
    QVERIFY(setHomeModel(3));
    QCOMPARE(getSysType(), 3u);
    QCOMPARE(getHomeModel(), 3);
    // getSysType() has just returned 3, while the program file still holds its default 0.
    QCOMPARE(QSettings(programConfigPath(), QSettings::IniFormat).value("user_Info/sysType").toString(),
             QString("0"));
}

void TstConfigIni::languageLookups()
{
    QCOMPARE(getLanguageName(1), QString("English"));
    QCOMPARE(getLanguageIcon(0), QString(":/image/Chinese.png"));
    QCOMPARE(getLanguageName(2), QString::fromUtf8("Русский"));
    QCOMPARE(getLanguageIcon(2), QString(":/image/Russian.png"));
    // Valid indexes run from 0 to 2; 3 is the first past the end and gives an empty string for
    // both lookups.
    QVERIFY(getLanguageName(3).isEmpty());
    QVERIFY(getLanguageIcon(3).isEmpty());
}

QTEST_MAIN(TstConfigIni)
#include "tst_configini.moc"

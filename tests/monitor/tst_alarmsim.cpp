#include <QDir>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include "LanguageInterface.h"
#include "RecordDb.h"
#include "appstyle.h"
#include "barfixture.h"
#include "boxanswer.h"
#include "exportfiledialog.h"
#include "formmain.h"
#include "pagealarm.h"
#include "simulator.h"
#include "textfit.h"
#include "wgtcurrentalarm.h"
#include "wgthistorytalarm.h"
#include "wgtleftmenubar.h"
#include "wgtmenubar.h"
#include "wgtmenuitem.h"
#include "wgtpagecontrol.h"
#include "wgtwait.h"

using namespace BarFixture;

// The alarm page against the simulated UPS (model 2) through the connection bar, the real data
// core, its history copy and the database plug-in, as the program runs.
class TstAlarmSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void alarmsAndHistory();

private:
    void shoot(const QString &name);

    FormMain *m_main = nullptr;
    Simulator m_sim;
};

void TstAlarmSim::initTestCase()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    QDir::setCurrent(appDir);
    QFile::remove(devProPath());
    for (const char *file : {"data/devCfg.db", "data/hislog.db", "data/tmphislog.db"})
        QFile::remove(QString::fromLatin1(file));
    const QString linkDir = appDir + QStringLiteral("/dev");
    QDir().mkpath(linkDir);
    qputenv("UPS_COM_DIR", linkDir.toLocal8Bit());
    QVERIFY(m_sim.start(2, 1, linkDir));
    QVERIFY(openRecordDb());
    // The program's own look, as the entry function sets it.
    applyAppStyle();
    m_main = new FormMain;
    QVERIFY(m_main->m_language && m_main->m_database);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    QDir().mkpath(QStringLiteral(UPS_ARTIFACT_DIR));
}

void TstAlarmSim::cleanupTestCase()
{
    ExportFileDialog::setAnswerForTests(nullptr);
    delete m_main;
    closeRecordDb();
    m_sim.stop();
}

void TstAlarmSim::shoot(const QString &name)
{
    QTest::qWait(300);
    QVERIFY(m_main->grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/") + name));
}

void TstAlarmSim::alarmsAndHistory()
{
    QCOMPARE(m_sim.command(QStringLiteral("event 12 0 14")).left(2), QStringLiteral("ok"));
    address()->setText(QStringLiteral("1"));
    models()->setCurrentIndex(0);
    {
        BoxAnswer answer(m_main, QStringLiteral("btnOk"));
        button()->click();
        QCoreApplication::processEvents();
    }
    QVERIFY(bar()->isConnected());
    QCOMPARE(m_sim.command(QStringLiteral("alarm raise 1004")).left(2), QStringLiteral("ok"));
    QCOMPARE(m_sim.command(QStringLiteral("alarm raise 1007")).left(2), QStringLiteral("ok"));

    // The alarm page of page set 2.
    QWidget *set = m_main->m_stack->widget(2);
    auto *pages = set->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    PageAlarm *page = nullptr;
    for (int i = 0; i < pages->count(); ++i) {
        if (auto *p = qobject_cast<PageAlarm *>(pages->widget(i))) {
            page = p;
            set->findChild<wgtLeftMenuBar *>(QStringLiteral("m_titleBar"))->setCurrentIndex(i);
        }
    }
    QVERIFY(page && page->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(page->currentAlarm()->rows().size() >= 2, 15000);
    const QStringList colours{page->currentAlarm()->rows().at(0).color, page->currentAlarm()->rows().at(1).color};
    QVERIFY(colours.contains(QStringLiteral("#FF0000")));
    QVERIFY(colours.contains(QStringLiteral("#ffaa00")));
    QStringList clipped = clippedTextsInLanguages(page, m_main->m_language);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    shoot(QStringLiteral("alarms_current.png"));

    // The copied history: the seeded events and those of the alarm changes, two pages or more.
    QTest::mousePress(page->menuBar()->findChildren<WgtMenuItem *>().at(1), Qt::LeftButton);
    wgtHistorytAlarm *history = page->historyAlarm();
    QVERIFY(history->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(history->rows().size() == 9 && history->pageControl()->getTotalPage() >= 2, 20000);
    clipped = clippedTextsInLanguages(page, m_main->m_language);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    shoot(QStringLiteral("alarms_history.png"));

    // The download with the busy indicator up while the workbook is written.
    QTemporaryDir dir;
    ExportFileDialog::setAnswerForTests([&dir](const QString &) { return dir.filePath(QStringLiteral("history")); });
    BoxAnswer answer(m_main, QString());
    history->findChild<QPushButton *>(QStringLiteral("btnDownload"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!answer.texts.isEmpty(), 10000);
    QCOMPARE(answer.texts.first(), m_main->m_language->getWord(QStringLiteral("strLogDownloadSucs")));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("history.xlsx"))));
    for (WgtMsgBox_H *box : m_main->findChildren<WgtMsgBox_H *>())
        box->reject();
}

QTEST_MAIN(TstAlarmSim)
#include "tst_alarmsim.moc"

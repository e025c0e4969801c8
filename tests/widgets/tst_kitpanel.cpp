/*
 * Checks the shared display widgets together with the real wordbook plugin: alarm tables, gauges
 * and the waiting box with its mask. The alarmRows helper makes the sample data and alarmTable
 * builds a table on it, so the tests work on the same arrangement. The language object loaded in
 * initTestCase is shared by the tests, which expect language 1 to be active when they start.
 * Besides the title and fit checks, two pictures are saved for viewing.
 */
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QtTest>

#include "CustomEventType.h"
#include "LanguageInterface.h"
#include "cprogresswater.h"
#include "dial.h"
#include "kitpixels.h"
#include "maskwidget.h"
#include "mytableview.h"
#include "pbarwgt.h"
#include "qroundprogressbar.h"
#include "tabledelegate.h"
#include "textfit.h"
#include "testcontext.h"
#include "texttableext.h"
#include "warptexttabledelegate.h"
#include "wgtwait.h"
#include "words.h"

namespace {

// These keys name the columns, and their order has to match the order in which alarmRows fills the
// cells.
const QStringList kCurrentKeys{"strId", "strTime", "strAlarmInfo"};
const QStringList kHistoryKeys{"strId", "strTime", "strAlarmID", "strAlarmInfo"};

// Alarm rows in the colours of the alarm lists.
QList<AlmRowStruct> alarmRows(bool history)
{
    const QStringList colours = history
        ? QStringList{"#009325", "#ffaa00", "#FF0000", "#FFFFFF"}
        : QStringList{"#FF0000", "#ffaa00", "#FFFFFF", "#ffaa00"};
    const QStringList texts{"Rectifier fault", "Battery low", "Bypass out of range", "Fan fault"};
    QList<AlmRowStruct> rows;
    // Eleven rows are more than the nine that a table has height for, so there is something to
    // turn the page to.
    for (int i = 0; i < 11; ++i) {
        AlmRowStruct row;
        row.cells << QString::number(i + 1) << QStringLiteral("2026/12/26 10:%1:05").arg(i, 2, 10, QLatin1Char('0'));
        // History rows carry an extra hexadecimal id, 0x0020 for the first and 0x002a for the
        // last. It goes in before the text to line up with kHistoryKeys.
        if (history)
            row.cells << QStringLiteral("0x%1").arg(0x20 + i, 4, 16, QLatin1Char('0'));
        row.cells << texts.at(i % texts.size());
        row.color = colours.at(i % colours.size());
        rows.append(row);
    }
    return rows;
}

// An alarm table dressed as the alarm views dress theirs.
TextTableExt *alarmTable(const QStringList &keys, QList<AlmRowStruct> *rows, QWidget *parent)
{
    // The table works on the caller's list through this pointer, so the list must live as long as
    // the table is in use.
    auto *table = new TextTableExt(keys, 9, rows, parent);
    table->setRowHeight(48);
    table->setReservedHeight(65);
    table->setItemDelegateForRow(0, new WarpTextTableDelegate(table));
    table->updateData(false);
    // Nine data rows of 48 and the title row of 50 make a height of 482.
    table->setFixedSize(900, 9 * 48 + 50);
    table->setRowHeight(0, 50);
    return table;
}

} // namespace

class TstKitPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void titlesFollowTheLanguage();
    void wordsFitInEveryLanguage();
    void screenshots();

private:
    LanguageInterface *m_language = nullptr;
    // Starts without a language; initTestCase fills it in once the plugin is loaded.
    TestContext m_app{nullptr, nullptr};
};

void TstKitPanel::initTestCase()
{
    // From here on relative paths start at the test program's folder, whatever directory the run
    // was started from.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    m_language = programPlugin<LanguageInterface>(QStringLiteral("wordbook"));
    // A failure here makes Qt Test skip the test functions, so they can use m_language without
    // checking it.
    QVERIFY(m_language);
    m_app.context.language = m_language;
    m_language->setLanguage(1);
}

void TstKitPanel::titlesFollowTheLanguage()
{
    QList<AlmRowStruct> rows = alarmRows(false);
    TextTableExt table(kCurrentKeys, 9, &rows);
    const QAbstractItemModel *model = table.model();
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("  ") + word("strId"));
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("  ") + word("strAlarmInfo"));
    // With an empty word the comparisons above would pass on the two leading spaces alone.
    QVERIFY(!word("strAlarmInfo").isEmpty());
    const QString english = model->index(0, 2).data().toString();
    const QString firstCell = model->index(1, 2).data().toString();

    m_language->setLanguage(0);
    // Changed before the event is delivered, so a table that re-read its data rows as well would
    // show this text and fail the last check.
    rows[0].cells[2] = QStringLiteral("changed meanwhile");
    // postEvent takes ownership, so the event has to come from the heap. sendPostedEvents delivers
    // it at once, while language 0 is still set; restoring language 1 any earlier would bring back
    // the English title.
    QCoreApplication::postEvent(&table, new QEvent(QEvent::Type(eEventLanguage)));
    QCoreApplication::sendPostedEvents(&table);
    m_language->setLanguage(1);

    // Only the title row is re-read; the data rows wait for the owner's updateData.
    QVERIFY(model->index(0, 2).data().toString() != english);
    // An empty title would also differ from the English one, so it is ruled out separately.
    QVERIFY(!model->index(0, 2).data().toString().trimmed().isEmpty());
    QCOMPARE(model->index(1, 2).data().toString(), firstCell);
}

void TstKitPanel::wordsFitInEveryLanguage()
{
    QList<AlmRowStruct> current = alarmRows(false);
    QList<AlmRowStruct> history = alarmRows(true);
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    layout->addWidget(alarmTable(kCurrentKeys, &current, &page));
    layout->addWidget(alarmTable(kHistoryKeys, &history, &page));
    // The painted widgets carry no words of their own; they are here so every widget is checked.
    auto *gauges = new QHBoxLayout;
    layout->addLayout(gauges);
    for (QWidget *w : QList<QWidget *>{new Dial(&page), new QRoundProgressBar(&page), new pBarWgt(&page),
                                       new CProgressWater(&page), new MytableView(&page)}) {
        w->setFixedSize(180, 150);
        gauges->addWidget(w);
    }
    page.findChild<MytableView *>()->setItemDelegate(new TableDelegate(&page));
    auto *wait = new wgtWait(&page);
    page.show();
    wait->show();
    // The layout gets its real sizes when the page is shown, and clipping can be judged only on
    // those.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Comparing with an empty list, rather than testing a flag, lets a failure report the clipped
    // texts.
    QCOMPARE(clippedTextsInLanguages(&page, m_language), QStringList());
}

void TstKitPanel::screenshots()
{
    QList<AlmRowStruct> current = alarmRows(false);
    QList<AlmRowStruct> history = alarmRows(true);
    QWidget tables;
    tables.setObjectName(QStringLiteral("tables"));
    // A dark page, as behind the alarm lists, so the white rows show.
    tables.setStyleSheet(QStringLiteral("QWidget#tables{background-color: #2C5299;}"
                                        "TextTableExt{background-color: #1E3A66;}"));
    auto *layout = new QVBoxLayout(&tables);
    layout->addWidget(alarmTable(kCurrentKeys, &current, &tables));
    TextTableExt *second = alarmTable(kHistoryKeys, &history, &tables);
    // The page number takes effect in the picture through the updateData that follows.
    second->setCurrentPage(2);
    second->updateData(false);
    layout->addWidget(second);
    tables.adjustSize();
    QVERIFY(KitPixels::saveArtifact(&tables, QStringLiteral("kit_texttable.png")));

    // The history view's arrangement: the box over its view, the mask watching its name.
    QWidget view;
    // The copied style sheet selects by this object name; under another name the view would lose
    // its dark background.
    view.setObjectName(QStringLiteral("tables"));
    view.setStyleSheet(tables.styleSheet());
    view.resize(900, 520);
    auto *viewLayout = new QVBoxLayout(&view);
    viewLayout->addWidget(alarmTable(kCurrentKeys, &current, &view));
    auto *mask = new MaskWidget(&view);
    // The mask looks for the box by name. The box stays hidden until the view is exposed, so that
    // showing it is what brings up the mask.
    mask->setNames({QStringLiteral("wgtWait")});
    mask->setMainWidget(&view);
    auto *wait = new wgtWait(&view);
    wait->hide();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    wait->show();
    QVERIFY(mask->isVisible());
    QTest::qWait(250);   // let the spinner turn a little
    // The mask is a tool window of its own over the view: the screen shows it on top.
    QVERIFY(!mask->isHidden());
    // Grabbing the view leaves out the mask, which is a separate window. It is grabbed on its own
    // and painted at its offset from the view.
    QImage screen = view.grab().toImage();
    QPainter painter(&screen);
    painter.drawPixmap(mask->pos() - view.pos(), mask->grab());
    // The painter has to let go of the image before it is saved.
    painter.end();
    QVERIFY(screen.save(QStringLiteral(UPS_ARTIFACT_DIR "/kit_wait.png")));
}

QTEST_MAIN(TstKitPanel)
#include "tst_kitpanel.moc"

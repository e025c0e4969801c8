/*
 * Edits parameters through the grid's own widgets (number field with keypad, list, switch) and
 * checks that each value arrives in the simulator and returns with a later read. SimPage opens the
 * link and logs in once for all tests, and each test builds its own GridPage on top of that.
 * Values arrive only as the device is polled, so the tests repeat reads or wait with a timeout and
 * do not check once. Edits are not undone afterwards, so starting values are taken from the
 * simulator. The last two tests check that the texts fit in the languages on offer.
 */
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "CustomEventType.h"
#include "LanguageInterface.h"
#include "ProtocolInterface.h"
#include "appstyle.h"
#include "boxanswer.h"
#include "comboboxext.h"
#include "gridwidget.h"
#include "itemwidget.h"
#include "lineeditext.h"
#include "p_keyboard.h"
#include "simpage.h"
#include "switchbutton.h"
#include "textfit.h"
#include "wgtbackground.h"
#include "wgtmsgbox_h.h"

namespace {

const DevStruct kModel2{2, 2, 0};

// What the settings table will be to the grid: its page list, its device, its reads, and the
// refresh on a language change once every row has had the event.
class GridPage : public wgtBackground
{
public:
    GridPage(const QList<ParaStruct> &page, int writeLevel)
        : m_page(page)
        , m_grid(new GridWidget(2, 12, &m_page, this))
    {
        // A fixed size gives the screenshot and the text checks the same geometry on every run.
        setFixedSize(960, 600);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_grid);
        m_grid->setWriteLevel(writeLevel);
        m_grid->updateItems(kModel2, 0);
    }

    GridWidget *grid() const { return m_grid; }
    const QList<ParaStruct> &page() const { return m_page; }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Type(eEventLanguage)) {
            // Runs when control is back in the event loop. The rows empty their choices on the
            // language event, so a refresh made right here could be undone by rows that get the
            // event later. With m_grid as context the call is dropped if the grid is destroyed
            // first.
            QTimer::singleShot(0, m_grid, &GridWidget::refreshItems);
            return true;
        }
        return wgtBackground::event(event);
    }

private:
    // The grid is given the address of this list, so it must stay declared before m_grid. It is a
    // copy: values read into it do not reach the caller's list.
    QList<ParaStruct> m_page;
    GridWidget *m_grid;
};

} // namespace

// The parameter grid against the simulated UPS (model 2) through the real data core: the
// battery-settings group of the "set" entry, read, edited and confirmed.
class TstGridWidgetSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void groupHoldsEveryEditor();
    void firstPageReadsAllTwelve();
    void numberEditReachesTheDevice();
    void numberFinerThanItsStepIsRefused();
    void listEditReachesTheDevice();
    void switchEditReachesTheDevice();
    void screenshotAndTextFit();
    void textFitOnEveryPageAndTheKeypad();

private:
    QString simValue(int vId) { return m_ups.sim().value(vId); }
    QWidget *window() { return m_ups.window(); }
    // Reads the page again until the row of vId shows value (the data core polls the device).
    bool readsBack(GridPage &page, int vId, const QString &value);
    ItemWidget *rowOf(GridPage &page, int vId);

    SimPage m_ups;
    GroupStruct m_group;
    QList<ParaStruct> m_mixed;   // one page with every editor type
};

void TstGridWidgetSim::initTestCase()
{
    WgtMsgBox_H::setSelfCloseInterval(3000);
    applyAppStyle();   // the look the program has
    QVERIFY(m_ups.open());
    QVERIFY(m_ups.connect(2));
    // The account's level has to reach m_group.f9, which the pages use as their write level, or no
    // edit would be sent.
    QVERIFY(m_ups.logIn(QStringLiteral("FE"), QStringLiteral("Factory-6193")));
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));

    // value() gives an empty result for an unknown model or entry, so the size check below is what
    // guards at(4).
    const QList<GroupStruct> set = m_ups.protocol()->getAllProtocol().value({2, 2}).value(QStringLiteral("set"));
    QVERIFY(set.size() > 4);
    m_group = set.at(4);
    // The order here is the order of the cells, whatever the order in the group. An id the group
    // lacks would be skipped silently, which the count of twelve catches.
    const QList<int> mixed{20092, 20095, 20101, 20107, 20109, 20110, 20111, 20112, 20115, 20116, 20117, 20093};
    for (int vId : mixed) {
        for (const ParaStruct &p : qAsConst(m_group.paras)) {
            if (p.varID == vId)
                m_mixed << p;
        }
    }
    QCOMPARE(m_mixed.size(), 12);
}

void TstGridWidgetSim::cleanupTestCase()
{
    // The keypad is shared by the tests and may not exist if none of them opened it; deleting null
    // does nothing.
    delete g_keyBoard;
    g_keyBoard = nullptr;
    m_ups.close();
}

// Turns a list position into a cell. In the mixed page 20112 has index 7, which is row 3, column
// 1. Null means that the page does not hold the id.
ItemWidget *TstGridWidgetSim::rowOf(GridPage &page, int vId)
{
    for (int i = 0; i < page.page().size(); ++i) {
        if (page.page().at(i).varID == vId)
            return page.grid()->rowAt(i / 2, i % 2);
    }
    return nullptr;
}

// Asks every 200 ms for up to 8 seconds, about 40 tries at most. It reads with the periodic frame
// id, so text typed in a number field survives. Values are compared as text, so "2.26" and "2.260"
// would not match.
bool TstGridWidgetSim::readsBack(GridPage &page, int vId, const QString &value)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 8000) {
        page.grid()->sendCmdDatavID(1300);
        ItemWidget *row = rowOf(page, vId);
        if (row && row->para().value == value)
            return true;
        QTest::qWait(200);
    }
    return false;
}

void TstGridWidgetSim::groupHoldsEveryEditor()
{
    QCOMPARE(m_group.f1, 4357);
    QCOMPARE(m_group.f9, 2);
    QCOMPARE(m_group.paras.size(), 26);
    QSet<int> types;
    for (const ParaStruct &p : qAsConst(m_mixed))
        types << p.editType;
    QCOMPARE(types, (QSet<int>{2, 3, 4, 5, 6, 8}));
}

void TstGridWidgetSim::firstPageReadsAllTwelve()
{
    GridPage page(m_group.paras.mid(0, 12), m_group.f9);
    page.show();
    // Every value of the page, as the simulator holds it, once the data core has polled them.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // The lambda is called afresh on each try, so every round sends another read until no
            // value is empty or ten seconds have passed.
            page.grid()->sendCmdDatavID(1200);
            for (const ParaStruct &p : page.page()) {
                if (p.value.isEmpty())
                    return false;
            }
            return true;
        }(),
        10000);
    for (int i = 0; i < 12; ++i) {
        const ParaStruct &p = page.page().at(i);
        QVERIFY(page.grid()->rowAt(i / 2, i % 2));
        // Compared as numbers, so a different count of decimals on the two sides does not matter.
        QCOMPARE(p.value.toDouble(), simValue(p.varID).toDouble());
    }
}

void TstGridWidgetSim::numberEditReachesTheDevice()
{
    GridPage page(m_mixed, m_group.f9);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *field = rowOf(page, 20112)->findChild<LineEditExt *>();
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(g_keyBoard && g_keyBoard->isVisible());
    g_keyBoard->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("321"));
    // Must exist before Enter is pressed: the click returns only after the confirmation box has
    // been answered, as the check right after it shows.
    BoxAnswer boxes(window(), QStringLiteral("btnOk"));
    g_keyBoard->findChild<QPushButton *>(QStringLiteral("pushButton_Enter"))->click();
    QCOMPARE(boxes.texts, QStringList{m_ups.language()->getWord(QStringLiteral("strConfirm"))});
    QTRY_COMPARE_WITH_TIMEOUT(simValue(20112), QStringLiteral("321"), 8000);
    QVERIFY(readsBack(page, 20112, QStringLiteral("321")));
    // The periodic reads keep what was typed in the field.
    QCOMPARE(field->text(), QStringLiteral("321"));
}

void TstGridWidgetSim::numberFinerThanItsStepIsRefused()
{
    GridPage page(m_mixed, m_group.f9);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QString before = simValue(20095);
    auto *field = rowOf(page, 20095)->findChild<LineEditExt *>();
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(g_keyBoard && g_keyBoard->isVisible());
    auto *line = g_keyBoard->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    // The hint gives the range and then the step of this parameter.
    QCOMPARE(line->placeholderText(), QStringLiteral("2.20-2.30, 0.01"));
    // Inside the range, but 225.5 steps of 0.01, so only the step can be the reason for refusing
    // it.
    line->setText(QStringLiteral("2.255"));
    BoxAnswer boxes(window(), QStringLiteral("btnOk"));
    g_keyBoard->findChild<QPushButton *>(QStringLiteral("pushButton_Enter"))->click();
    // Refused as it stands: the keypad is back with its hint, nothing asked, nothing written.
    QTRY_VERIFY(g_keyBoard->isVisible());
    QCOMPARE(line->placeholderText(), QStringLiteral("2.20-2.30, 0.01"));
    line->setText(QStringLiteral("2.26"));
    g_keyBoard->findChild<QPushButton *>(QStringLiteral("pushButton_Enter"))->click();
    // This helper was already watching during the refused entry, so a single text proves that only
    // the second entry led to a question.
    QCOMPARE(boxes.texts, QStringList{m_ups.language()->getWord(QStringLiteral("strConfirm"))});
    QTRY_COMPARE_WITH_TIMEOUT(simValue(20095), QStringLiteral("2.26"), 8000);
    // Had the device held 2.26 from the start, the wait above would have passed without any write.
    QVERIFY(before != QStringLiteral("2.26"));
}

void TstGridWidgetSim::listEditReachesTheDevice()
{
    GridPage page(m_mixed, m_group.f9);
    page.show();
    // The list must show the device's value first, because the next choice is worked out from the
    // current index.
    QVERIFY(readsBack(page, 20115, simValue(20115)));
    auto *list = rowOf(page, 20115)->findChild<ComboBoxExt *>();
    // Steps on by one and wraps from the last entry to the first: with three entries, index 2
    // leads to 0.
    const int next = (list->currentIndex() + 1) % list->count();
    // The device receives the word id of the entry, not its index.
    const QString choice = QString::number(list->items().at(next));
    BoxAnswer boxes(window(), QStringLiteral("btnOk"));
    list->setCurrentIndex(next);
    // The list asks its own question before the write asks for confirmation, while a switch below
    // raises one box only.
    QCOMPARE(boxes.texts.size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(simValue(20115), choice, 8000);
    QVERIFY(readsBack(page, 20115, choice));
    QCOMPARE(list->currentIndex(), next);
}

void TstGridWidgetSim::switchEditReachesTheDevice()
{
    GridPage page(m_mixed, m_group.f9);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(readsBack(page, 20107, simValue(20107)));
    auto *sw = rowOf(page, 20107)->findChild<SwitchButton *>();
    const bool wasOn = sw->isOn();
    // Item 0 is the off value and item 1 the on value, so a switch that is on must send item 0.
    const QString target = QString::number(sw->items().at(wasOn ? 0 : 1));
    BoxAnswer boxes(window(), QStringLiteral("btnOk"));
    QTest::mouseClick(sw, Qt::LeftButton);
    QCOMPARE(boxes.texts.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(simValue(20107), target, 8000);
    QVERIFY(readsBack(page, 20107, target));
    QCOMPARE(sw->isOn(), !wasOn);
}

void TstGridWidgetSim::screenshotAndTextFit()
{
    GridPage page(m_mixed, m_group.f9);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // A reply is taken for the whole page or not at all, so once this row has its value the others
    // can be checked too.
    QVERIFY(readsBack(page, 20092, simValue(20092)));
    for (const ParaStruct &p : page.page()) {
        // Type 5 is a set button, which shows no value, so an empty one is no failure.
        if (p.editType != 5)
            QVERIFY2(!p.value.isEmpty(), qPrintable(QString::number(p.varID)));
    }
    QVERIFY(page.grab().save(QStringLiteral(UPS_ARTIFACT_DIR "/param_grid.png")));

    QVERIFY(allFit(clippedTextsInLanguages(&page, m_ups.language())));
    // The page's own refresh after the language event brought the last language's words.
    auto *list = rowOf(page, 20115)->findChild<ComboBoxExt *>();
    QCOMPARE(list->itemText(0), m_ups.language()->getWord(list->items().at(0)));
}

void TstGridWidgetSim::textFitOnEveryPageAndTheKeypad()
{
    // Every page with its switches off, then on: each state paints its own word.
    for (int state : {0, 1}) {
        for (const ParaStruct &p : qAsConst(m_group.paras)) {
            // Set directly in the simulator, which avoids the click and its box. Position 0 of the
            // items is off and 1 is on.
            if (p.editType == 6)
                QVERIFY(m_ups.sim().command(QStringLiteral("set %1 %2").arg(p.varID).arg(p.items.at(state))).startsWith("ok"));
        }
        // With 26 parameters the pages start at 0, 12 and 24, and the last one holds two rows.
        for (int first = 0; first < m_group.paras.size(); first += 12) {
            GridPage page(m_group.paras.mid(first, 12), m_group.f9);
            page.show();
            for (const ParaStruct &p : page.page()) {
                if (p.editType == 6)
                    QVERIFY(readsBack(page, p.varID, QString::number(p.items.at(state))));
            }
            // A page without switches has not waited for any read yet, so this makes sure that
            // values are on it before the texts are measured.
            QVERIFY(readsBack(page, page.page().first().varID, simValue(page.page().first().varID)));
            QVERIFY(allFit(clippedTextsInLanguages(&page, m_ups.language())));
        }
    }
    P_KeyBoard *pad = P_KeyBoard::instance();
    // A hint with a sign and four digits on both ends, so that the keypad is checked with a long
    // text in its line.
    pad->setPlaceholderText(QStringLiteral("-1000-1000"));
    pad->show();
    QVERIFY(allFit(clippedTextsInLanguages(pad, m_ups.language())));
    pad->findChild<QPushButton *>(QStringLiteral("pushButton_Cancel"))->click();
}

QTEST_MAIN(TstGridWidgetSim)
#include "tst_gridwidget_sim.moc"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QtTest>

#include "formmain.h"
#include "pagesysoverview.h"
#include "pagesystemsettings.h"
#include "simpanel.h"
#include "wgtleftmenubar.h"

namespace {

// The panel's clock and the device's move between two runs: only the rest must match.
QString withoutClock(QString text)
{
    static const QRegularExpression clock(QStringLiteral(R"(\d{1,4}[:/-]\d\d[:/-]\d{2,4})"));
    return text.replace(clock, QStringLiteral("<clock>"));
}

QString modelText(const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return QString();
    QStringList cells;
    for (int c = 0; c < model->columnCount(); ++c)
        cells << model->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
    }
    return cells.join(QLatin1Char('|'));
}

QString shownText(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text() + (button->isChecked() ? QStringLiteral(" [checked]") : QString());
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (auto *box = qobject_cast<const QComboBox *>(w))
        return box->currentText();
    if (auto *stack = qobject_cast<const QStackedWidget *>(w))
        return QStringLiteral("page %1").arg(stack->currentIndex());
    if (auto *view = qobject_cast<const QAbstractItemView *>(w))
        return modelText(view);
    return QString();
}

// What an operator sees of a page set: every widget, in the order it was built, with whether
// it is shown and enabled, its words or value, and its style.
QStringList looks(const QWidget *set)
{
    QStringList lines;
    for (const QWidget *w : set->findChildren<QWidget *>()) {
        lines << withoutClock(QStringLiteral("%1 '%2' %3%4: %5 {%6}")
                                  .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                                       w->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                                       w->isEnabled() ? QString() : QStringLiteral(" disabled"), shownText(w),
                                       w->styleSheet()));
    }
    return lines;
}

struct Seen {
    QStringList beforeReply;
    QStringList polled;
};

// The page stack of a set, reached without building anything.
QStackedWidget *pagesOf(FormMain *main, int set)
{
    return main->m_stack->widget(set)->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"),
                                                                  Qt::FindDirectChildrenOnly);
}

wgtLeftMenuBar *menuOf(FormMain *main, int set)
{
    return main->m_stack->widget(set)->findChild<wgtLeftMenuBar *>();
}

QStringList pageClasses(const QStackedWidget *pages)
{
    QStringList classes;
    for (int i = 0; i < pages->count(); ++i)
        classes << QString::fromLatin1(pages->widget(i)->metaObject()->className());
    return classes;
}

QList<QWidget *> pagesIn(const QStackedWidget *pages)
{
    QList<QWidget *> list;
    for (int i = 0; i < pages->count(); ++i)
        list << pages->widget(i);
    return list;
}

// The panel opened, page set `builtAtStart` built whole at once (none for -1), then Russian
// chosen and FE logged in.
bool openInRussianAsFe(SimPanel &panel, int builtAtStart)
{
    if (!panel.open())
        return false;
    panel.window()->pageSet(builtAtStart);
    FormMain::onLanguage(2);
    QCoreApplication::sendPostedEvents();
    return panel.logInAsFe();
}

const QStringList kSet2{"PageSysOverview", "PageExtend", "PageAlarm", "PageSystemSettings", "pageOperate"};

} // namespace

// A page set is built when it is first shown, and of it only the page shown; built late, after a
// language change, a login and a connect, a set or a page must look and work as one built at
// start that lived through them.
class TstPageSetsOnDemand : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheShownPageAtStart();
    void pageBuiltOnceOnFirstChoice();
    void latePageAsOneBuiltAtStart();
    void lateSetAsOneBuiltAtStart();

private:
    bool operate(bool buildAtStart, Seen &seen);
    bool visitPages(bool buildAtStart, QStringList &seen);
};

void TstPageSetsOnDemand::onlyTheShownPageAtStart()
{
    SimPanel panel;
    QVERIFY(panel.open());
    FormMain *main = panel.window();
    QCOMPARE(main->m_stack->count(), 5);
    QCOMPARE(main->m_stack->currentIndex(), 2);
    for (int set = 0; set < 5; ++set)
        QCOMPARE(main->m_stack->widget(set)->findChildren<QWidget *>().isEmpty(), set != 2);
    // Of set 2 the menu and the overview; the other entries keep their places, empty.
    QStackedWidget *pages = pagesOf(main, 2);
    QCOMPARE(pageClasses(pages), (QStringList{"PageSysOverview", "QWidget", "QWidget", "QWidget", "QWidget"}));
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(pages->widget(1)->findChildren<QWidget *>().size(), 0);
    QVERIFY(!main->findChild<PageSystemSettings *>());

    // Reached without being shown: built whole, once; the set shown stays.
    QWidget *set0 = main->pageSet(0);
    QVERIFY(set0->findChild<wgtLeftMenuBar *>());
    QCOMPARE(pageClasses(pagesOf(main, 0)), (QStringList{"PageSysOverview", "PageExtend", "upsMod", "PageAlarm",
                                                         "PageSystemSettings", "pageOperate", "pageUpsScope"}));
    QCOMPARE(main->pageSet(0), set0);
    QCOMPARE(main->findChildren<PageSysOverview *>().size(), 2);
    QCOMPARE(main->m_stack->currentIndex(), 2);
    QVERIFY(!main->pageSet(5));
    QVERIFY(!main->pageSet(-1));
}

// The stack keeps its order while its pages come one by one, each exactly once, and the menu's
// rights still decide which entry builds anything.
void TstPageSetsOnDemand::pageBuiltOnceOnFirstChoice()
{
    SimPanel panel;
    QVERIFY(panel.open());
    FormMain *main = panel.window();
    QStackedWidget *pages = pagesOf(main, 2);
    wgtLeftMenuBar *menu = menuOf(main, 2);

    menu->setCurrentIndex(3);
    QCOMPARE(pageClasses(pages), (QStringList{"PageSysOverview", "QWidget", "QWidget", "PageSystemSettings", "QWidget"}));
    QCOMPARE(pages->currentIndex(), 3);
    QVERIFY(pages->currentWidget()->isVisible());
    QWidget *settings = pages->widget(3);

    // Logged out, the operation entry is refused, back to the overview, and builds nothing.
    menu->setCurrentIndex(4);
    QCOMPARE(pages->widget(4)->metaObject()->className(), "QWidget");
    QCOMPARE(pages->currentIndex(), 0);

    menu->setCurrentIndex(1);
    menu->setCurrentIndex(3);
    menu->setCurrentIndex(0);
    QCOMPARE(pageClasses(pages), (QStringList{"PageSysOverview", "PageExtend", "QWidget", "PageSystemSettings", "QWidget"}));
    QCOMPARE(pages->widget(3), settings);
    QCOMPARE(pages->currentIndex(), 0);

    // The whole set, asked for, builds only what is missing.
    const QList<QWidget *> built{pages->widget(0), pages->widget(1), pages->widget(3)};
    main->pageSet(2);
    QCOMPARE(pageClasses(pages), kSet2);
    QCOMPARE((QList<QWidget *>{pages->widget(0), pages->widget(1), pages->widget(3)}), built);
    QCOMPARE(main->findChildren<PageSystemSettings *>().size(), 1);
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(pages->widget(0)->isVisible());
    QVERIFY(!pages->widget(2)->isVisible());
}

// Russian and FE, no device, then each entry of the shown set in turn: what every page shows
// when it is chosen, and the set at the end.
bool TstPageSetsOnDemand::visitPages(bool buildAtStart, QStringList &seen)
{
    SimPanel panel;
    if (!openInRussianAsFe(panel, buildAtStart ? 2 : -1))
        return false;
    FormMain *main = panel.window();
    QStackedWidget *pages = pagesOf(main, 2);
    for (int entry = kSet2.size() - 1; entry >= 0; --entry) {
        menuOf(main, 2)->setCurrentIndex(entry);
        QTest::qWait(50);
        if (pages->currentIndex() != entry) {
            qWarning() << "entry" << entry << "shows page" << pages->currentIndex();
            return false;
        }
        seen << QStringLiteral("page %1").arg(entry) << looks(pages->currentWidget());
    }
    seen << looks(main->m_stack->widget(2));
    if (pageClasses(pages) != kSet2) {
        qWarning() << "the set holds" << pageClasses(pages);
        return false;
    }
    return true;
}

void TstPageSetsOnDemand::latePageAsOneBuiltAtStart()
{
    QStringList atStart;
    QStringList late;
    QVERIFY(visitPages(true, atStart));
    QVERIFY(visitPages(false, late));
    QCOMPARE(late, atStart);
    // The words are Russian ones and the FE's operation page was reached.
    QVERIFY(late.contains(QStringLiteral("page 4")));
    QVERIFY(late.filter(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]"))).size() > 10);
}

// The operator's way through the panel: Russian, FE, then a connect to the second model, whose
// page set is seen before the device's first reply and once its values are in.
bool TstPageSetsOnDemand::operate(bool buildAtStart, Seen &seen)
{
    SimPanel panel;
    if (!openInRussianAsFe(panel, buildAtStart ? 3 : -1))
        return false;
    FormMain *main = panel.window();
    // The device keeps silent at first, so the set is seen before any reply.
    if (!panel.startSimulator(3)
        || !panel.sim().command(QStringLiteral("fault noreply")).startsWith(QLatin1String("ok")) || !panel.connect(3))
        return false;
    QWidget *set = main->pageSet(3);
    seen.beforeReply = looks(set);
    panel.sim().command(QStringLiteral("fault none"));

    // Shown while connected, its overview polls: the output voltage arrives.
    const QLabel *output = set->findChild<PageSysOverview *>()->findChild<QLabel *>(QStringLiteral("lblOp_A"));
    const QString blank = output->text();
    if (!QTest::qWaitFor([&] { return output->text() != blank; }, 10000)) {
        qWarning() << "no reply reached the overview; it still shows" << blank;
        return false;
    }
    QTest::qWait(2500);   // two more polls: every value of the page is in
    seen.polled = looks(set);
    if (!buildAtStart && !panel.shoot(QStringLiteral("overview_set3_built_late.png")))
        return false;
    return panel.disconnect();
}

void TstPageSetsOnDemand::lateSetAsOneBuiltAtStart()
{
    Seen atStart;
    Seen late;
    QVERIFY(operate(true, atStart));
    QVERIFY(operate(false, late));
    QCOMPARE(late.beforeReply, atStart.beforeReply);
    QCOMPARE(late.polled, atStart.polled);
    QVERIFY(late.polled != late.beforeReply);
}

QTEST_MAIN(TstPageSetsOnDemand)
#include "tst_pagesetsondemand.moc"

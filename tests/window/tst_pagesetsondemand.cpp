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

} // namespace

// A page set is built when it is first shown; built late, after a language change, a login and a
// connect, it must look and work as one built at start that lived through them.
class TstPageSetsOnDemand : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheShownSetAtStart();
    void lateSetAsOneBuiltAtStart();

private:
    bool operate(bool buildAtStart, Seen &seen);
};

void TstPageSetsOnDemand::onlyTheShownSetAtStart()
{
    SimPanel panel;
    QVERIFY(panel.open());
    FormMain *main = panel.window();
    QCOMPARE(main->m_stack->count(), 5);
    QCOMPARE(main->m_stack->currentIndex(), 2);
    for (int set = 0; set < 5; ++set)
        QCOMPARE(main->m_stack->widget(set)->findChildren<QWidget *>().isEmpty(), set != 2);

    // Reached without being shown: built once, the set shown stays.
    QWidget *set0 = main->pageSet(0);
    QVERIFY(set0->findChild<wgtLeftMenuBar *>());
    QCOMPARE(main->pageSet(0), set0);
    QCOMPARE(main->findChildren<PageSysOverview *>().size(), 2);
    QCOMPARE(main->m_stack->currentIndex(), 2);
    QVERIFY(!main->pageSet(5));
    QVERIFY(!main->pageSet(-1));
}

// The operator's way through the panel: Russian, FE, then a connect to the second model, whose
// page set is seen before the device's first reply and once its values are in.
bool TstPageSetsOnDemand::operate(bool buildAtStart, Seen &seen)
{
    SimPanel panel;
    if (!panel.open())
        return false;
    FormMain *main = panel.window();
    if (buildAtStart)
        main->pageSet(3);
    FormMain::onLanguage(2);
    QCoreApplication::sendPostedEvents();
    // The device keeps silent at first, so the set is seen before any reply.
    if (!panel.logInAsFe() || !panel.startSimulator(3)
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

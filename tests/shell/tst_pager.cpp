/*
 * Checks the pager through its child widgets: the label, the arrow images and the typed page
 * number. The pager keeps a page and a count that may disagree for a while, since setting the
 * count neither signals nor moves the page. prepare() builds such states, and a test that counts
 * the signals of a single action attaches its spy after the setup.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "wgtpagecontrol.h"

namespace {

// Finds a child by both type and object name; a name that is not there gives nullptr.
template<typename T>
T *part(wgtPageControl &pager, const char *name)
{
    return pager.findChild<T *>(QString::fromLatin1(name));
}

QString label(wgtPageControl &pager)
{
    return part<QLabel>(pager, "lblPage")->text();
}

// "PageUp.png" is no part of "PageUpNo.png", so a search for one image does not match the other;
// the same holds for the PageDn pair.
bool showsImage(wgtPageControl &pager, const char *button, const char *image)
{
    return part<QPushButton>(pager, button)->styleSheet().contains(QString::fromLatin1(image));
}

// Page count first, then the page to stand on (0: leave it).
void prepare(wgtPageControl &pager, int total, int page)
{
    if (page <= 0) {
        pager.setTotalPage(total);
        return;
    }
    // A page above the count would be refused, so the count is first raised to reach it. For total
    // 3 and page 5: count 5, page 5, then count 3, which leaves the label at 5/3.
    pager.setTotalPage(qMax(total, page));
    pager.setCurrentPage(page);
    if (total < page)
        pager.setTotalPage(total);
}

} // namespace

class TstPager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pageCountAndLabel_data();
    void pageCountAndLabel();
    void arrows_data();
    void arrows();
    void setCurrentPageRange_data();
    void setCurrentPageRange();
    void pageEntry_data();
    void pageEntry();
    void hidingClearsTheEntry();
};

void TstPager::init()
{
    // Every setCurrentPage writes its debug line; the tests don't need to see them.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
}

void TstPager::pageCountAndLabel_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("upAtEnd");
    QTest::addColumn<bool>("downAtEnd");

    QTest::newRow("new pager") << 1 << 0 << "1/1" << true << true;
    // A count below 1 is shown as one page.
    QTest::newRow("no pages") << 0 << 0 << "1/1" << true << true;
    QTest::newRow("negative count") << -4 << 0 << "1/1" << true << true;
    QTest::newRow("first of five") << 5 << 1 << "1/5" << true << false;
    QTest::newRow("middle of five") << 5 << 3 << "3/5" << false << false;
    QTest::newRow("last of five") << 5 << 5 << "5/5" << false << true;
    // The current page survives a shrinking count until the next page is set.
    QTest::newRow("count shrinks under the page") << 3 << 5 << "5/3" << false << false;
}

void TstPager::pageCountAndLabel()
{
    QFETCH(int, total);
    QFETCH(int, page);
    QFETCH(QString, text);
    QFETCH(bool, upAtEnd);
    QFETCH(bool, downAtEnd);

    wgtPageControl pager;
    QSignalSpy changes(&pager, &wgtPageControl::sigCurrentPageChange);
    prepare(pager, total, page);
    QCOMPARE(changes.count(), page > 0 ? 1 : 0);   // setTotalPage itself never signals
    QCOMPARE(label(pager), text);
    // An arrow must carry one image and not the other. At 5/3 neither arrow counts as being at its
    // end, as the page equals neither 1 nor the count.
    QCOMPARE(showsImage(pager, "btnUp", "PageUpNo.png"), upAtEnd);
    QCOMPARE(showsImage(pager, "btnUp", "PageUp.png"), !upAtEnd);
    QCOMPARE(showsImage(pager, "btnDown", "PageDnNo.png"), downAtEnd);
    QCOMPARE(showsImage(pager, "btnDown", "PageDn.png"), !downAtEnd);
}

void TstPager::arrows_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected");

    QTest::newRow("up at the first page asks for it again") << 5 << 1 << "btnUp" << 1;
    QTest::newRow("down at the last page asks for it again") << 5 << 5 << "btnDown" << 5;
    QTest::newRow("up") << 5 << 3 << "btnUp" << 2;
    QTest::newRow("down") << 5 << 3 << "btnDown" << 4;
    QTest::newRow("single page up") << 1 << 1 << "btnUp" << 1;
    QTest::newRow("single page down") << 1 << 1 << "btnDown" << 1;
    QTest::newRow("no pages down") << 0 << 0 << "btnDown" << 1;
    // From page 5 at count 3 the click goes to 3, not 4 or 6, which brings page and count into
    // line again.
    QTest::newRow("down beyond a shrunk count goes to the last") << 3 << 5 << "btnDown" << 3;
}

void TstPager::arrows()
{
    QFETCH(int, total);
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(int, expected);

    wgtPageControl pager;
    prepare(pager, total, page);
    QSignalSpy changes(&pager, &wgtPageControl::sigCurrentPageChange);
    QTest::mouseClick(pager.findChild<QPushButton *>(button), Qt::LeftButton);
    // One click gives one signal, also where the page stays the same.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(pager.getCurrentPage(), expected);
    QCOMPARE(label(pager), QStringLiteral("%1/%2").arg(expected).arg(pager.getTotalPage()));
}

void TstPager::setCurrentPageRange_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("zero") << 0 << false;
    QTest::newRow("negative") << -1 << false;
    QTest::newRow("above the count") << 6 << false;
    QTest::newRow("first") << 1 << true;
    QTest::newRow("same page again") << 2 << true;
    QTest::newRow("last") << 5 << true;
}

void TstPager::setCurrentPageRange()
{
    QFETCH(int, request);
    QFETCH(bool, accepted);

    // init() turns debug output off, but ignoreMessage() fails the test unless the message
    // arrives, so the filter is cleared. The next init() sets it again.
    QLoggingCategory::setFilterRules(QString());
    wgtPageControl pager;
    pager.setTotalPage(5);
    pager.setCurrentPage(2);
    QSignalSpy changes(&pager, &wgtPageControl::sigCurrentPageChange);
    // The debug line comes with every call, refused or not.
    QTest::ignoreMessage(QtDebugMsg, "setCurrentPage m_totalPage 5");
    pager.setCurrentPage(request);
    QCOMPARE(changes.count(), accepted ? 1 : 0);
    QCOMPARE(pager.getCurrentPage(), accepted ? request : 2);
    QCOMPARE(label(pager), QStringLiteral("%1/5").arg(accepted ? request : 2));
}

// The entry acts on each keystroke. "12" asks for 1 and then 12: with 20 pages both are taken,
// with 9 the second is refused and page 1 stays while the text still reads 12. In "05" the 0 asks
// for page 0, which is refused, and then 05 is read as 5.
void TstPager::pageEntry_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("emittedPages");
    QTest::addColumn<QString>("entryText");

    QTest::newRow("1 then 2 with 20 pages") << 20 << "12" << QList<int>{1, 12} << "12";
    QTest::newRow("1 then 2 with 9 pages") << 9 << "12" << QList<int>{1} << "12";
    QTest::newRow("letters cannot be typed") << 9 << "a-3" << QList<int>{3} << "3";
    QTest::newRow("leading zero") << 9 << "05" << QList<int>{5} << "05";
}

void TstPager::pageEntry()
{
    QFETCH(int, total);
    QFETCH(QString, typed);
    QFETCH(QList<int>, emittedPages);
    QFETCH(QString, entryText);

    wgtPageControl pager;
    pager.setTotalPage(total);
    pager.showPageEdit(QStringLiteral("Go to"));
    QCOMPARE(part<QLabel>(pager, "label")->text(), QStringLiteral("Go to"));
    // Asks isHidden(), because the pager itself is not shown and isVisible() would be false.
    QVERIFY(!part<QLineEdit>(pager, "lineEdit")->isHidden());

    QList<int> seen;
    // Records the page at the time of each signal, so the order of steps is checked and not just
    // the last page.
    connect(&pager, &wgtPageControl::sigCurrentPageChange, &pager, [&] { seen.append(pager.getCurrentPage()); });
    QTest::keyClicks(part<QLineEdit>(pager, "lineEdit"), typed);
    QCOMPARE(part<QLineEdit>(pager, "lineEdit")->text(), entryText);
    QCOMPARE(seen, emittedPages);
}

void TstPager::hidingClearsTheEntry()
{
    wgtPageControl pager;
    QVERIFY(part<QLineEdit>(pager, "lineEdit")->isHidden());   // until a page asks for it
    pager.setTotalPage(9);
    pager.showPageEdit(QStringLiteral("Go to"));
    // Shown first so that hide() is a real change from visible to hidden.
    pager.show();
    QTest::keyClicks(part<QLineEdit>(pager, "lineEdit"), QStringLiteral("4"));
    QCOMPARE(pager.getCurrentPage(), 4);

    // Attached after the 4 was typed, so it counts just what hiding causes.
    QSignalSpy changes(&pager, &wgtPageControl::sigCurrentPageChange);
    pager.hide();
    QCOMPARE(part<QLineEdit>(pager, "lineEdit")->text(), QString());
    QCOMPARE(changes.count(), 0);   // the emptied entry asks for page 0, which is refused
    QCOMPARE(pager.getCurrentPage(), 4);
}

QTEST_MAIN(TstPager)
#include "tst_pager.moc"

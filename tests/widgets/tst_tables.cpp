#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QtTest>

#include "kitpixels.h"
#include "mytableview.h"
#include "tabledelegate.h"

namespace {

void fillModel(QStandardItemModel *model, const QList<QStringList> &rows)
{
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c)
            model->setItem(r, c, new QStandardItem(rows.at(r).at(c)));
    }
}

} // namespace

class TstTables : public QObject
{
    Q_OBJECT

private slots:
    void copySelection_data();
    void copySelection();
    void pasteChangesNothing();
    void tableDelegateDrawsGridLines();
};

void TstTables::copySelection_data()
{
    QTest::addColumn<QList<QPoint>>("cells");   // (column, row) in selection order
    QTest::addColumn<QString>("text");

    QTest::newRow("two of one row, one of the next") << QList<QPoint>{{0, 0}, {1, 0}, {0, 1}} << "a\tb\nc\n";
    QTest::newRow("one cell") << QList<QPoint>{{1, 1}} << "d\n";
    QTest::newRow("one column") << QList<QPoint>{{1, 0}, {1, 1}} << "b\nd\n";
    QTest::newRow("nothing selected keeps the clipboard") << QList<QPoint>{} << "before";
}

void TstTables::copySelection()
{
    QFETCH(QList<QPoint>, cells);
    QFETCH(QString, text);

    QStandardItemModel model;
    fillModel(&model, {{"a", "b"}, {"c", "d"}});
    MytableView view;
    view.setModel(&model);
    view.setSelectionMode(QAbstractItemView::MultiSelection);
    for (const QPoint &cell : cells)
        view.selectionModel()->select(model.index(cell.y(), cell.x()), QItemSelectionModel::Select);

    QApplication::clipboard()->setText(QStringLiteral("before"));
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QCoreApplication::sendEvent(&view, &copy));
    QVERIFY(copy.isAccepted());
    QCOMPARE(QApplication::clipboard()->text(), text);
}

void TstTables::pasteChangesNothing()
{
    QStandardItemModel model;
    fillModel(&model, {{"a", "b"}});
    MytableView view;
    view.setModel(&model);
    view.setCurrentIndex(model.index(0, 0));
    QApplication::clipboard()->setText(QStringLiteral("x\ty\n"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(QCoreApplication::sendEvent(&view, &paste));
    QCOMPARE(model.item(0, 0)->text(), QStringLiteral("a"));
    QCOMPARE(model.item(0, 1)->text(), QStringLiteral("b"));
}

void TstTables::tableDelegateDrawsGridLines()
{
    QStandardItemModel model;
    fillModel(&model, {{"", ""}, {"", ""}});
    QTableView view;
    view.setShowGrid(false);
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    view.setFrameShape(QFrame::NoFrame);
    view.setStyleSheet(QStringLiteral("QTableView{background: #FFFFFF;}"));
    auto *delegate = new TableDelegate(&view);
    delegate->setColumnFlag(3, true);
    QCOMPARE(delegate->column(), 3);
    QVERIFY(delegate->columnFlag());
    view.setItemDelegate(delegate);
    view.setModel(&model);
    view.resize(200, 100);
    view.setColumnWidth(0, 100);
    view.setColumnWidth(1, 100);
    view.setRowHeight(0, 40);
    view.setRowHeight(1, 40);

    const QImage image = view.viewport()->grab().toImage();
    const QColor line(QStringLiteral("#DADADA"));
    QVERIFY(KitPixels::near(image.pixelColor(100, 20), line, 2));   // left edge of cell (0, 1)
    QVERIFY(KitPixels::near(image.pixelColor(50, 39), line, 2));    // bottom edge of cell (0, 0)
    QVERIFY(KitPixels::near(image.pixelColor(50, 20), Qt::white, 2));
}

QTEST_MAIN(TstTables)
#include "tst_tables.moc"

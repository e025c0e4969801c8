/*
 * Tests the table views, their delegates and the tool button on in-memory data, with no device
 * behind them. The copy and paste tests send key events straight to a view and then read the
 * clipboard or the model. The paged table is handed a pointer to a list of records, and its tests
 * read the result back from the table's model, where row 0 is the header. Delegates and the
 * button's background are judged by the pixels of a grabbed or rendered image.
 */
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QtTest>

#include "Buzzer.h"
#include "kitpixels.h"
#include "mytableview.h"
#include "tabledelegate.h"
#include "texttableext.h"
#include "toolbuttonext.h"
#include "warptexttabledelegate.h"

namespace {

// The model grows to fit each setItem and owns the new items, so nothing here frees them.
void fillModel(QStandardItemModel *model, const QList<QStringList> &rows)
{
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c)
            model->setItem(r, c, new QStandardItem(rows.at(r).at(c)));
    }
}

// The colour is that of the row's text. Passing fewer texts than the table has columns is allowed
// and is how short records are tested.
AlmRowStruct row(const QStringList &cells, const QString &colour = QStringLiteral("#FFFFFF"))
{
    AlmRowStruct r;
    r.cells = cells;
    r.color = colour;
    return r;
}

// Numbers start at 1 and the seconds are padded to two digits, so i = 1 ends in 10:00:01 and i =
// 10 in 10:00:10. The texts expected in textTablePages_data rely on this form.
QList<AlmRowStruct> numberedRows(int count)
{
    QList<AlmRowStruct> rows;
    for (int i = 1; i <= count; ++i)
        rows.append(row({QString::number(i), QStringLiteral("2026/12/26 10:00:%1").arg(i, 2, 10, QLatin1Char('0')),
                         QStringLiteral("alarm %1").arg(i)}));
    return rows;
}

// The texts of one model row, blanks included.
QStringList rowTexts(const QTableView &table, int r)
{
    QStringList texts;
    for (int c = 0; c < table.model()->columnCount(); ++c)
        texts.append(table.model()->index(r, c).data().toString());
    return texts;
}

} // namespace

// Qt Test runs the private slots in the order declared here and takes a slot ending in _data as
// the source of rows for its namesake. The clipboard and the buzzer outlive a single test, so each
// test that uses them first sets or reads their state.
class TstTables : public QObject
{
    Q_OBJECT

private slots:
    void copySelection_data();
    void copySelection();
    void pasteChangesNothing();
    void tableDelegateDrawsGridLines();
    void textTablePages_data();
    void textTablePages();
    void textTableFollowsItsList();
    void textTableColoursAndWidths();
    void textTableCellsArePlainText();
    void warpDelegateWrapsTitles();
    void toolButtonPressBeepsAndChecks();
};

void TstTables::copySelection_data()
{
    QTest::addColumn<QList<QPoint>>("cells");   // (column, row) in selection order
    QTest::addColumn<QString>("text");

    // Tabs join the cells of a row and a newline ends each row. With a, b above c, d, the first
    // case leaves d unselected and so must not copy it.
    QTest::newRow("two of one row, one of the next") << QList<QPoint>{{0, 0}, {1, 0}, {0, 1}} << "a\tb\nc\n";
    QTest::newRow("one cell") << QList<QPoint>{{1, 1}} << "d\n";
    QTest::newRow("one column") << QList<QPoint>{{1, 0}, {1, 1}} << "b\nd\n";
    QTest::newRow("nothing selected keeps the clipboard") << QList<QPoint>{} << "before";
}

void TstTables::copySelection()
{
    QFETCH(QList<QPoint>, cells);
    QFETCH(QString, text);

    // Declared before the view so that it is destroyed after it.
    QStandardItemModel model;
    fillModel(&model, {{"a", "b"}, {"c", "d"}});
    MytableView view;
    view.setModel(&model);
    view.setSelectionMode(QAbstractItemView::MultiSelection);
    // x is the column and y the row, so {1, 0} becomes model.index(0, 1), the cell holding b.
    for (const QPoint &cell : cells)
        view.selectionModel()->select(model.index(cell.y(), cell.x()), QItemSelectionModel::Select);

    // A known text goes in first, so the case without a selection can tell an untouched clipboard
    // from an emptied one.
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
    // Two texts that fit the row exactly: a paste at the current cell would turn a and b into x
    // and y.
    QApplication::clipboard()->setText(QStringLiteral("x\ty\n"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(QCoreApplication::sendEvent(&view, &paste));
    QCOMPARE(model.item(0, 0)->text(), QStringLiteral("a"));
    QCOMPARE(model.item(0, 1)->text(), QStringLiteral("b"));
}

// Qt's own grid is switched off, so the grey lines looked for here have to come from the delegate.
// Without headers and frame, viewport pixels match cell edges directly.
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
    // The model has only columns 0 and 1, so flagging column 3 tests the stored values without
    // naming a cell that is drawn below.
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
    // Column 0 covers x 0 to 99 and row 0 covers y 0 to 39, so x = 100 is the first pixel of the
    // next column and y = 39 the last of the first row. The point (50, 20) is the middle of the
    // first cell and must stay background.
    QVERIFY(KitPixels::near(image.pixelColor(100, 20), line, 2));   // left edge of cell (0, 1)
    QVERIFY(KitPixels::near(image.pixelColor(50, 39), line, 2));    // bottom edge of cell (0, 0)
    QVERIFY(KitPixels::near(image.pixelColor(50, 20), Qt::white, 2));
}

// Nine records fit a page, so 10 make 2 pages, and page 2 holds one record and 8 blank rows. An
// empty list has 0 pages, not 1. Page 0 falls back to page 1, but page 3 of 2 stays blank. Cells
// of a record start with two spaces, while blank rows hold empty strings.
void TstTables::textTablePages_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("firstRow");
    QTest::addColumn<int>("blankRows");

    const QStringList blank{"", "", ""};
    QTest::newRow("empty list") << 0 << 1 << 0 << blank << 9;
    QTest::newRow("10 rows, page 1") << 10 << 1 << 2 << QStringList{"  1", "  2026/12/26 10:00:01", "  alarm 1"} << 0;
    QTest::newRow("10 rows, page 2") << 10 << 2 << 2 << QStringList{"  10", "  2026/12/26 10:00:10", "  alarm 10"} << 8;
    QTest::newRow("9 rows fill one page") << 9 << 1 << 1 << QStringList{"  1", "  2026/12/26 10:00:01", "  alarm 1"} << 0;
    QTest::newRow("page 0 shows page 1") << 10 << 0 << 2 << QStringList{"  1", "  2026/12/26 10:00:01", "  alarm 1"} << 0;
    QTest::newRow("page past the end is blank") << 10 << 3 << 2 << blank << 9;
}

void TstTables::textTablePages()
{
    QFETCH(int, rows);
    QFETCH(int, page);
    QFETCH(int, pages);
    QFETCH(QStringList, firstRow);
    QFETCH(int, blankRows);

    QList<AlmRowStruct> list = numberedRows(rows);
    TextTableExt table({"strId", "strTime", "strAlarmInfo"}, 9, &list);
    table.setCurrentPage(page);
    table.updateData(false);
    // Nine data rows and the header. The count stays 10 for a short page, as unused rows are
    // blanked and not removed.
    QCOMPARE(table.model()->rowCount(), 10);
    QCOMPARE(table.model()->columnCount(), 3);
    QCOMPARE(table.pageCount(), pages);
    QCOMPARE(rowTexts(table, 1), firstRow);
    int blanks = 0;
    // A row is blank only if its joined texts are empty. A record with empty cells would not
    // count, because its cells still hold the two spaces.
    for (int r = 1; r <= 9; ++r)
        blanks += rowTexts(table, r).join(QString()).isEmpty() ? 1 : 0;
    QCOMPARE(blanks, blankRows);
    // Starts at 0, so the header must be left-aligned and read-only as well.
    for (int r = 0; r <= 9; ++r) {
        const QModelIndex index = table.model()->index(r, 0);
        QCOMPARE(index.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        QVERIFY(!(index.flags() & Qt::ItemIsEditable));
    }
}

void TstTables::textTableFollowsItsList()
{
    QList<AlmRowStruct> list = numberedRows(2);
    TextTableExt table({"strId", "strTime", "strAlarmInfo"}, 9, &list);
    // Kept to show that updateData refills the same model object instead of setting a new one.
    const QAbstractItemModel *model = table.model();

    // A short row leaves its missing cells empty instead of reading past its end.
    list.append(row({QStringLiteral("3")}));
    // The list now reads empty record, 1, 2, 3, which puts the empty record in row 1 and the short
    // one in row 4.
    list.prepend(row({}));
    table.updateData(false);
    QCOMPARE(table.model(), model);
    QCOMPARE(rowTexts(table, 1), (QStringList{"  ", "  ", "  "}));
    QCOMPARE(rowTexts(table, 4), (QStringList{"  3", "  ", "  "}));

    list.clear();
    table.updateData(true);
    QCOMPARE(table.model(), model);
    // The two spaces must be gone too: this row has no record any more, unlike the empty record
    // above.
    QCOMPARE(rowTexts(table, 1), (QStringList{"", "", ""}));
    QCOMPARE(table.pageCount(), 0);

    // No list at all reads as an empty one.
    TextTableExt none({"strId"}, 9, nullptr);
    QCOMPARE(none.pageCount(), 0);
    QCOMPARE(none.model()->rowCount(), 10);
}

void TstTables::textTableColoursAndWidths()
{
    QList<AlmRowStruct> list{row({"1", "t", "red alarm"}, QStringLiteral("#FF0000")),
                             row({"2", "t", "minor"}, QStringLiteral("#ffaa00"))};
    TextTableExt three({"strId", "strTime", "strAlarmInfo"}, 9, &list);
    three.setRowHeight(48);
    three.updateData(false);
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(three.model()->index(1, c).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        QCOMPARE(three.model()->index(0, c).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    }
    QCOMPARE(three.model()->index(2, 2).data(Qt::ForegroundRole).value<QBrush>().color(), QColor("#ffaa00"));
    // The widths depend on the number of columns. With three, column 1 gets 360; with four it
    // shrinks to 216 and column 2 gets 180, while column 0 keeps 90.
    QCOMPARE(three.columnWidth(0), 90);
    QCOMPARE(three.columnWidth(1), 360);
    QCOMPARE(three.rowHeight(1), 48);
    // Row 9 has no record, so this shows that the height reaches blank rows too.
    QCOMPARE(three.rowHeight(9), 48);

    QList<AlmRowStruct> history{row({"1", "t", "0x10", "text"})};
    TextTableExt four({"strId", "strTime", "strAlarmID", "strAlarmInfo"}, 9, &history);
    const QList<int> widths{four.columnWidth(0), four.columnWidth(1), four.columnWidth(2)};
    QCOMPARE(widths, (QList<int>{90, 216, 180}));
}

// Markup has to arrive in the model as typed, with nothing added but the two leading spaces.
void TstTables::textTableCellsArePlainText()
{
    QList<AlmRowStruct> list{row({"1", "t", "<b>bold</b>"})};
    TextTableExt table({"strId", "strTime", "strAlarmInfo"}, 9, &list);
    QCOMPARE(table.model()->index(1, 2).data().toString(), QStringLiteral("  <b>bold</b>"));
}

void TstTables::warpDelegateWrapsTitles()
{
    QStandardItemModel model;
    fillModel(&model, {{"a long title that needs two lines"}});
    model.item(0, 0)->setForeground(QColor(Qt::red));
    QTableView view;
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    view.setShowGrid(false);
    view.setFrameShape(QFrame::NoFrame);
    view.setStyleSheet(QStringLiteral("QTableView{background: #FFFFFF;}"));
    view.setItemDelegateForRow(0, new WarpTextTableDelegate(&view));
    view.setModel(&model);
    view.resize(120, 120);
    view.setColumnWidth(0, 120);
    view.setRowHeight(0, 120);

    // Red ink in both halves of the cell: the text went on to a second line.
    const QImage image = view.viewport()->grab().toImage();
    // Counts the pixel rows from top up to, but not including, bottom that hold at least one
    // reddish pixel; the break makes each row count once. The limits let in the paler edges of
    // smoothed red glyphs, while white fails because its green of 255 is not below 120.
    auto redRows = [&](int top, int bottom) {
        int found = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < 120; ++x) {
                const QColor p = image.pixelColor(x, y);
                if (p.red() > 200 && p.green() < 120 && p.blue() < 120) {
                    ++found;
                    break;
                }
            }
        }
        return found;
    };
    QVERIFY(redRows(0, 60) > 0);
    QVERIFY(redRows(60, 120) > 0);
}

// The button acts on the press itself: signal, beep and checked state are compared before any
// release is sent.
void TstTables::toolButtonPressBeepsAndChecks()
{
    ToolButtonExt button(true);
    button.setText(QStringLiteral("Group"));
    button.resize(120, 50);
    QCOMPARE(button.font().pixelSize(), 18);
    QVERIFY(button.hasMouseTracking());
    QVERIFY(button.isCheckable());
    QVERIFY(!ToolButtonExt(false).isCheckable());

    QSignalSpy clicked(&button, &ToolButtonExt::btnClicked);
    // The buzzer is a shared instance, so the test compares against the count found here and does
    // not assume 0.
    const int beeps = Buzzer::instance()->beepCount();
    // A pixel near the corner shows the background and not the text: white when unchecked, #6BAF63
    // when checked.
    QCOMPARE(KitPixels::render(&button).pixelColor(3, 3), QColor(Qt::white));
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(Buzzer::instance()->beepCount(), beeps + 1);
    QVERIFY(button.isChecked());
    QCOMPARE(KitPixels::render(&button).pixelColor(3, 3), QColor("#6BAF63"));
    // A press on a checked button keeps it checked and reports again (the group menu swallows
    // the releases, which would toggle it as any tool button's do).
    QTest::mousePress(&button, Qt::LeftButton);
    QVERIFY(button.isChecked());
    QCOMPARE(clicked.count(), 2);
}

// Supplies main() with the QApplication that widgets and the clipboard need. The moc include after
// it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstTables)
#include "tst_tables.moc"

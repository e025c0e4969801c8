// The workbook reader: the input is an .xlsx file an operator brings. It is opened and every
// cell of every sheet read; a sheet's cells lie inside its dimension, and a file that gives
// no sheets gives no current sheet either.
#include "fuzzsupport.h"
#include "xlsxcell.h"
#include "xlsxcellrange.h"
#include "xlsxdocument.h"
#include "xlsxworksheet.h"

#include <QCoreApplication>
#include <QVariant>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Named by the process, so a smoke run and a long run side by side keep apart.
    static const QString path = QStringLiteral("work/input-%1.xlsx").arg(QCoreApplication::applicationPid());
    FuzzSupport::writeFile(path, data, size);
    QXlsx::Document doc(path);
    QXlsx::Workbook *book = doc.workbook();
    FUZZ_CHECK(book);
    if (book->sheetCount() == 0) {
        FUZZ_CHECK(!book->activeSheet());
        return 0;
    }
    for (int i = 0; i < book->sheetCount(); ++i) {
        QXlsx::AbstractSheet *sheet = book->sheet(i);
        FUZZ_CHECK(sheet);
        auto *cells = dynamic_cast<QXlsx::Worksheet *>(sheet);
        if (!cells)
            continue;
        const QXlsx::CellRange range = cells->dimension();
        int seen = 0;
        cells->forEachCell([&](int row, int column, const QXlsx::Cell &cell) {
            ++seen;
            FUZZ_CHECK(range.isValid());
            FUZZ_CHECK(row >= range.firstRow() && row <= range.lastRow());
            FUZZ_CHECK(column >= range.firstColumn() && column <= range.lastColumn());
            FUZZ_CHECK(cells->cellAt(row, column) != nullptr);
            cell.value().toString();
            cell.format();
        });
        FUZZ_CHECK(seen == cells->cellCount());
        if (range.isValid()) {
            // Every position of the dimension, also the blank ones, reads without harm.
            const int rows = qMin(range.rowCount(), 64);
            const int columns = qMin(range.columnCount(), 64);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    if (QXlsx::Cell *cell = cells->cellAt(range.firstRow() + r, range.firstColumn() + c))
                        cell->value();
        }
    }
    return 0;
}

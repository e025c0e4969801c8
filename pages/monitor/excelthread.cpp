/*
 * Builds the whole workbook on the worker thread and ends with one of two signals, by the result
 * of saveAs(). The file name has to be set before start(), because run() reads it without a lock.
 */
#include "excelthread.h"

#include <QColor>

#include "xlsxdocument.h"
#include "xlsxformat.h"
#include "xlsxworkbook.h"

namespace {

constexpr int kColumns = 4;

QXlsx::Format cellFormat()
{
    QXlsx::Format format;
    format.setHorizontalAlignment(QXlsx::Format::AlignLeft);
    format.setVerticalAlignment(QXlsx::Format::AlignVCenter);
    format.setFontSize(12);
    return format;
}

} // namespace

excelThread::excelThread(const QList<AlmRowStruct> &rows, const QStringList &titles, QObject *parent)
    : QThread(parent)
    , m_rows(rows)
    , m_titles(titles)
{
}

void excelThread::run()
{
    QXlsx::Document document;
    // One sheet even when every title is empty and there are no rows.
    document.workbook()->addSheet();
    const QXlsx::Format title = cellFormat();
    // Sheet rows and columns count from 1, list indexes from 0; a short title list leaves the
    // remaining title cells empty.
    for (int column = 0; column < kColumns && column < m_titles.size(); ++column)
        document.write(1, column + 1, m_titles.at(column), title);
    int row = 2;
    for (const AlmRowStruct &alarm : qAsConst(m_rows)) {
        // A skipped row does not advance the sheet row, so the written alarms stay contiguous from
        // row 2 down.
        if (alarm.cells.size() != kColumns)
            continue;
        QXlsx::Format format = cellFormat();
        format.setFontColor(QColor(alarm.color));
        // Texts stay texts: an alarm text starting with "=" is never a formula.
        for (int column = 0; column < kColumns; ++column)
            document.write(row, column + 1, alarm.cells.at(column), format);
        ++row;
    }
    if (document.saveAs(m_fileName))
        emit sigfinish();
    else
        emit sigError();
}

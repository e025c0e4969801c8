/*
 * Lists stored alarm events read from the database a page at a time, and exports the stored
 * records to a file. requestData() runs when the widget is shown, once a second while it stays
 * shown, and on a page change; it turns records into rows through readHisAlarm(), which the export
 * uses too. The export reads in this thread, hands rows and titles to an excelThread and ends in
 * exportEnded(). The table works on m_rows by pointer, so updateData() must follow a change.
 */
#include "wgthistorytalarm.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "CustomEventType.h"
#include "DatabaseInterface.h"
#include "alarmpager.h"
#include "appcontext.h"
#include "eventtable.h"
#include "excelthread.h"
#include "exportfiledialog.h"
#include "maskwidget.h"
#include "texttableext.h"
#include "warptexttabledelegate.h"
#include "wgtmsgbox_h.h"
#include "wgtpagecontrol.h"
#include "wgtwait.h"
#include "words.h"

namespace {

constexpr int kRowsPerPage = 9;
constexpr int kUps = 2;
constexpr quint64 kElapsedFrom = 3155731200ULL;   // 2069-12-31 16:00:00 UTC

// The seconds count in UTC; the text is in the local time zone.
QString dateTimeText(quint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC).toLocalTime().toString(
        QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

} // namespace

wgtHistorytAlarm::wgtHistorytAlarm(int index, QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
    , m_index(index)
{
    m_timer->setInterval(1000);
    initUi();
    connect(m_btnDownload, &QPushButton::clicked, this, &wgtHistorytAlarm::onBtnDownloadClicked);
    connect(m_pageControl, &wgtPageControl::sigCurrentPageChange, this, &wgtHistorytAlarm::requestData);
    connect(m_timer, &QTimer::timeout, this, &wgtHistorytAlarm::requestData);
}

wgtHistorytAlarm::~wgtHistorytAlarm() = default;

void wgtHistorytAlarm::initUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    // As the list of active alarms: the title row clear of the panel's corner mark.
    layout->setContentsMargins(6, 20, 6, 6);
    m_headers = QStringList{QStringLiteral("strId"), QStringLiteral("strTime"), QStringLiteral("strAlarmID"),
                            QStringLiteral("strAlarmInfo")};
    m_table = new TextTableExt(m_headers, kRowsPerPage, &m_rows, this);
    m_table->setReservedHeight(65);
    m_table->setRowHeight(48);
    m_table->setFixedHeight(485);
    m_table->setItemDelegateForRow(0, new WarpTextTableDelegate(m_table));
    layout->addWidget(m_table);

    QFont font;
    font.setPixelSize(18);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    m_btnDownload = new QPushButton(this);
    m_btnDownload->setObjectName(QStringLiteral("btnDownload"));
    m_btnDownload->setFixedSize(120, 35);
    m_btnDownload->setFocusPolicy(Qt::NoFocus);
    m_btnDownload->setFont(font);
    m_btnDownload->setStyleSheet(
        QStringLiteral("background:#2DAC3A;color: #000000;border:0px solid #68CBF2;border-radius:5px;"));
    m_lblMsg = new QLabel(this);
    m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
    m_lblMsg->setAlignment(Qt::AlignCenter);
    m_lblMsg->setMinimumWidth(300);
    m_lblMsg->setFixedHeight(35);
    m_lblMsg->setFont(font);
    m_pageControl = new wgtPageControl(this);
    m_pageControl->setPageColor(QStringLiteral("#000000"));
    row->addWidget(m_btnDownload);
    row->addWidget(m_lblMsg);
    row->addWidget(m_pageControl);
    layout->addLayout(row);
    layout->addStretch();

    m_wait = new wgtWait(this);
    m_wait->close();
    auto *mask = new MaskWidget;
    mask->setMainWidget(this);
    mask->setNames({QStringLiteral("wgtWait")});

    m_rows.clear();
    m_table->setCurrentPage(m_pageControl->getCurrentPage());
    m_table->updateData(false);
    retranslateUi();
}

// For index 2 to 4, a value from kElapsedFrom on is shown as elapsed time: 3155734925 lies 3725 s
// past it and gives "1:2:5", hours, minutes and seconds without leading zeros. kElapsedFrom itself
// gives "0:0:0". Smaller values and other indexes give a date.
QString wgtHistorytAlarm::formatTime(quint64 seconds, int index)
{
    const bool elapsedForm = index >= 2 && index <= 4 && seconds >= kElapsedFrom;
    if (!elapsedForm)
        return dateTimeText(seconds);
    const quint64 d = seconds - kElapsedFrom;
    return QStringLiteral("%1:%2:%3").arg(d / 3600).arg((d % 3600) / 60).arg(d % 60);
}

// Turns records into table rows in their given order and replaces what the list held. Field 1 is
// the time in seconds, field 2 a module number and field 3 the event number, which sets both text
// and colour; fields 4 and 5 are not used. Module 3 puts "3#" before the event text, module 0 puts
// nothing.
void wgtHistorytAlarm::readHisAlarm(const QList<QStringList> &records, int index, QList<AlmRowStruct> *rows)
{
    rows->clear();
    AppContext *context = AppContext::current();
    LanguageInterface *language = context ? context->language : nullptr;
    for (const QStringList &record : records) {
        // A record without exactly six fields is skipped, which also keeps the at() calls below in
        // range.
        if (record.size() != 6)
            continue;
        const int module = record.at(2).toInt(nullptr, 10);
        const int event = record.at(3).toInt(nullptr, 10);
        AlmRowStruct row;
        // The cells must keep the order of m_headers; the export writes the same cells under its
        // own four titles.
        row.cells << record.at(0) << formatTime(record.at(1).toULongLong(nullptr, 10), index)
                  << QString::number(event)
                  << (module != 0 ? QStringLiteral("%1#").arg(module) : QString()) + getEventText(event, language);
        row.color = getEventColor(event);
        rows->append(row);
    }
}

QString wgtHistorytAlarm::status() const
{
    return m_lblMsg->text();
}

void wgtHistorytAlarm::requestData()
{
    AppContext *context = AppContext::current();
    if (!context || !context->database || !context->language)
        return;
    // No event loop is run in here, so a read never starts inside another and an older reply
    // never overwrites a newer one.
    QList<QStringList> records;
    int total = 0;
    int pages = context->database->getHisAlarm(context->language, kUps, QVector<int>{0}, QVector<int>{1, 2, 3, 4},
                                                 QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
                                                 QDateTime::currentDateTime(), m_pageControl->getCurrentPage(),
                                                 kRowsPerPage, records, total);
    // A negative page count is taken as one page.
    if (pages < 0)
        pages = 1;
    // The message tells whether the total has changed since the last read: going from 40 to 41
    // shows strHislogUpdate, and the next read with 41 shows strHislogUpdateSucc.
    if (total != m_lastTotal) {
        m_lastTotal = total;
        m_lblMsg->setText(word("strHislogUpdate"));
    } else {
        m_lblMsg->setText(word("strHislogUpdateSucc"));
    }
    readHisAlarm(records, m_index, &m_rows);
    AlarmPager::setPageCount(m_pageControl, m_table, pages);
    // The list holds just the page read.
    m_table->setCurrentPage(1);
    m_table->updateData(false);
}

void wgtHistorytAlarm::onBtnDownloadClicked(bool clicked)
{
    Q_UNUSED(clicked)
    // A read of the panel's own copy: no login needed, as for every monitoring page.
    const QString fileName = ExportFileDialog::chooseSaveFile(this, QStringLiteral("UPS"));
    AppContext *context = AppContext::current();
    if (fileName.isEmpty() || !context || !context->database)
        return;
    m_wait->show();
    QList<QStringList> records;
    context->database->getAllHisAlarm(records);
    QList<AlmRowStruct> rows;
    readHisAlarm(records, m_index, &rows);
    // The titles are read here: the language plug-in's tables change only in this thread.
    const QStringList titles{word(65), word(2543), word(3924), word(66)};
    auto *thread = new excelThread(rows, titles);
    thread->setFileName(fileName);
    // With this widget as context, the handlers run in its own thread and not in the worker, which
    // the message box needs; they are dropped if the widget is destroyed first.
    connect(thread, &excelThread::sigfinish, this, [this] { exportEnded(true); });
    connect(thread, &excelThread::sigError, this, [this] { exportEnded(false); });
    // finished always arrives, whatever run() did: the busy indicator comes down on it.
    connect(thread, &QThread::finished, m_wait, &QWidget::close);
    // The thread has no parent, so this connection is what frees it.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

void wgtHistorytAlarm::exportEnded(bool saved)
{
    // Half a second passes before the result is reported; closing an indicator that is already
    // closed does no harm. With this widget as context, the call is dropped if the widget is
    // destroyed meanwhile.
    QTimer::singleShot(500, this, [this, saved] {
        m_wait->close();
        WgtMsgBox_H box(word(saved ? "strLogDownloadSucs" : "strExportFail"), eMsgInfo, AppContext::dialogParent());
        box.exec();
    });
}

void wgtHistorytAlarm::retranslateUi()
{
    AppContext *context = AppContext::current();
    if (!context || !context->language)
        return;
    m_btnDownload->setText(word("strDownld"));
    m_pageControl->showPageEdit(word("strGoto"));
}

bool wgtHistorytAlarm::event(QEvent *e)
{
    if (e->type() == QEvent::Type(eEventLanguage)) {
        retranslateUi();
        return true;
    }
    return QWidget::event(e);
}

void wgtHistorytAlarm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Reads at once, as the first tick of the timer comes only a second later.
    requestData();
    m_timer->start();
}

void wgtHistorytAlarm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

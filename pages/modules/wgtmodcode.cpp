/*
 * Polls the 48 registers of the current module, shows them as twelve lines, and on a button press
 * reads them into an xlsx workbook. Both reads share m_dataRecv and end in getSocketData, which
 * tells them apart by frame id: poll replies go on to updateTable, download replies to
 * writeScodeXlsx. lineTexts builds the text for both, so table and workbook agree. The download
 * counts on its reply arriving while sendCmdData runs, because m_downloading is set just around
 * that call; the file name, module list and expected row count must be in place before it.
 */
#include "wgtmodcode.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "CommunicateInterface.h"
#include "RequestRecord.h"
#include "appcontext.h"
#include "exportfiledialog.h"
#include "modglobals.h"
#include "mytableview.h"
#include "wgtmsgbox_h.h"
#include "words.h"
#include "xlsxdocument.h"

namespace {

constexpr int kScodeBase = 11111;
constexpr int kScodeStride = 77;
// The S-Code block of the single-module page sets.
const QString kSingleBlock = QStringLiteral("10211-10258");

// The row must exist, as at() requires a valid index. A missing cell, or one that is not a decimal
// number, reads as 0.
int registerValue(const QList<QMap<QString, QString> > &rows, int row)
{
    return rows.at(row).value(QStringLiteral("0")).toInt(nullptr, 10);
}

// Four digits is a minimum width: 26 gives 001a, but a value above 65535 gives more digits and
// shifts the groups that formatScode marks by position.
QString hexText(int value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

QString binaryText(int value)
{
    return QStringLiteral("%1").arg(value, 16, 2, QLatin1Char('0'));
}

} // namespace

wgtModCode::wgtModCode(int index, QWidget *parent)
    : QWidget(parent)
    , m_model(new QStandardItemModel(this))
    , m_poll(this, [this] { getModuleScode(); }, [this] { clearValues(); })
    , m_index(index)
{
    // Must come first: clearValues and the click connection below use the items and the button
    // created here.
    initUi();
    clearValues();
    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &wgtModCode::getSocketData);
    connect(m_btnDownload, &QPushButton::clicked, this, &wgtModCode::onBtnDownloadClicked);
    // Attached last, so that the poll's callbacks find the widgets and the reply connection ready.
    m_poll.followOwner([this] { retranslateUi(); }, 2);
}

wgtModCode::~wgtModCode() = default;

QString wgtModCode::idList(int index, int module)
{
    if (index == 0)
        return ModLayout::supported(module) ? ModLayout::block(kScodeBase, kScodeStride, kRegisters, module)
                                            : QString();
    // Page sets 1 to 4 share one fixed block whatever the module is. Its ids 10211 to 10258 are
    // 48, matching kRegisters.
    return index >= 1 && index <= 4 ? kSingleBlock : QString();
}

// Modules are not checked here, so the caller filters them first. The blocks keep the order of the
// list, which writeScodeXlsx relies on to name them. Two modules give 96 rows; an empty list gives
// an empty string and 0 rows.
QString wgtModCode::downloadIds(const QList<int> &modules, int *rows)
{
    QStringList blocks;
    for (int module : modules)
        blocks.append(ModLayout::block(kScodeBase, kScodeStride, kRegisters, module));
    if (rows)
        *rows = kRegisters * blocks.size();
    return blocks.join(QLatin1Char(','));
}

// Laid out for 32 digits, which come out as 53 characters. The first mark goes in after digit 4;
// its three characters move the end of the second group from 8 to 11, which is the next position,
// and so on in steps of 7.
QString wgtModCode::formatScode(QString text)
{
    // Positions count in the text as the earlier marks left it; insert pads a short text.
    const struct {
        int position;
        const char *mark;
    } marks[] = {{4, " - "}, {11, " - "}, {18, " - "}, {25, "   "}, {32, " - "}, {39, " - "}, {46, " - "}};
    for (const auto &mark : marks)
        text.insert(mark.position, QLatin1String(mark.mark));
    return text;
}

QStringList wgtModCode::lineTexts(const QList<QMap<QString, QString> > &rows, int first)
{
    QStringList lines;
    for (int line = 0; line < 4; ++line) {
        QString text;
        for (int k = 0; k < 8; ++k)
            text += hexText(registerValue(rows, first + 8 * line + k));
        lines.append(formatScode(text));
    }
    // The binary lines read as one 32-bit pattern, the odd register the high half.
    for (int line = 0; line < 8; ++line) {
        const int low = first + 32 + 2 * line;
        lines.append(formatScode(binaryText(registerValue(rows, low + 1)) + binaryText(registerValue(rows, low))));
    }
    return lines;
}

QString wgtModCode::lineLabel(int line)
{
    if (line == 0)
        return QStringLiteral("S");
    if (line <= 3)
        return QStringLiteral("A%1").arg(line - 1);
    if (line <= 7)
        return QStringLiteral("R%1").arg(line - 4);
    return QStringLiteral("I%1").arg(line - 8);
}

void wgtModCode::initUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(8);

    m_table = new MytableView(this);
    m_table->setObjectName(QStringLiteral("tabScodeBody"));
    m_table->setMinimumSize(0, 500);
    m_table->setMaximumSize(16777215, 500);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setModel(m_model);
    // Twelve lines of 40 pixels take 480 of the fixed height of 500. Both scroll bars are off, so
    // lines beyond that height would be out of reach.
    m_table->verticalHeader()->setDefaultSectionSize(40);
    m_table->setDisabled(true);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setStyleSheet(
        QStringLiteral("QTableView{gridline-color: rgb(44, 82, 153);border:0px solid rgb(44, 82, 153);}"));
    m_table->setShowGrid(false);
    QPalette palette = m_table->palette();
    // An alpha of 0 lets whatever lies behind the table show through its cells.
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(QColor(255, 255, 255, 0)));
    m_table->setPalette(palette);
    layout->addWidget(m_table);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_btnDownload = new QPushButton(this);
    m_btnDownload->setObjectName(QStringLiteral("btnDownload"));
    m_btnDownload->setFixedSize(120, 35);
    m_btnDownload->setFocusPolicy(Qt::NoFocus);
    QFont font = m_btnDownload->font();
    font.setPixelSize(18);
    m_btnDownload->setFont(font);
    m_btnDownload->setStyleSheet(QStringLiteral(
        "background:#6BAF63;color: #000000;border:0px solid #68CBF2;border-radius:5px;"));
    buttons->addWidget(m_btnDownload);
    buttons->addItem(new QSpacerItem(400, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buttons);
    layout->addStretch(0);

    // The columns must exist before the width of column 0 is set, since a header ignores a width
    // for a section it does not have.
    initTableItems();
    m_table->setColumnWidth(0, 45);
    retranslateUi();
}

void wgtModCode::initTableItems()
{
    m_font = font();
    m_font.setPixelSize(16);
    m_model->setColumnCount(2);
    m_model->setRowCount(8);
    auto dress = [this](QStandardItem *item) {
        item->setTextAlignment(Qt::AlignCenter);
        item->setForeground(QBrush(QColor(QStringLiteral("#000000"))));
        item->setFont(m_font);
        return item;
    };
    // setItem enlarges the model when a row is missing, so this loop takes it from 8 rows to
    // kLines. The model owns the items; m_valueItems only points at them, so replacing or removing
    // an item must also update that list.
    for (int line = 0; line < kLines; ++line) {
        m_model->setItem(line, 0, dress(new QStandardItem(lineLabel(line))));
        QStandardItem *value = dress(new QStandardItem);
        m_model->setItem(line, 1, value);
        m_valueItems.append(value);
    }
}

void wgtModCode::retranslateUi()
{
    m_btnDownload->setText(word("strDownld"));
}

void wgtModCode::clearValues()
{
    for (QStandardItem *item : qAsConst(m_valueItems))
        item->setText(QString());
}

QString wgtModCode::valueText(int line) const
{
    return line >= 0 && line < m_valueItems.size() ? m_valueItems.at(line)->text() : QString();
}

QString wgtModCode::labelText(int line) const
{
    const QStandardItem *item = m_model->item(line, 0);
    return item ? item->text() : QString();
}

void wgtModCode::getModuleScode()
{
    // The module is looked up at each poll, so a new selection takes effect with the next read.
    // Without ids or a connection nothing is sent.
    const QString ids = idList(m_index, modCurrentId);
    AppContext *context = AppContext::current();
    if (ids.isEmpty() || !context || !context->communicate)
        return;
    RequestRecord cmd = RequestRecord::read(ids, m_poll.nextFrameId());
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
    qDebug() << 167 << ids;
}

void wgtModCode::getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    Q_UNUSED(sts)
    if (frameId == kDownloadFrameId) {
        // Only the download that is running takes it; it never fills the table.
        if (m_downloading) {
            // A reply with another number of rows is not written and leaves m_downloadSaved false,
            // which the click handler reports as a failed export.
            if (newData.size() == m_expectedRows)
                m_downloadSaved = writeScodeXlsx(newData);
        }
        return;
    }
    if (m_poll.accepts(frameId, newData.size(), kRegisters))
        updateTable(newData);
}

// Needs kRegisters rows, because lineTexts reads every one of them without checking; getSocketData
// passes that count to m_poll.accepts before calling this.
void wgtModCode::updateTable(const QList<QMap<QString, QString> > &newData)
{
    const QStringList lines = lineTexts(newData, 0);
    for (int line = 0; line < kLines; ++line)
        m_valueItems.at(line)->setText(lines.at(line));
}

void wgtModCode::onBtnDownloadClicked(bool click)
{
    Q_UNUSED(click)
    AppContext *context = AppContext::current();
    if (!context || context->user.auth < kMinLevel)
        return;
    m_fileName = ExportFileDialog::chooseSaveFile(this, QStringLiteral("UPS_SCode"));
    if (m_fileName.isEmpty())
        return;
    // The dialog ran its own event loop: the user may have changed meanwhile.
    if (context->user.auth < kMinLevel)
        return;

    m_downloadModules.clear();
    QString ids;
    if (m_index == 0) {
        for (const QString &entry : QStringList(modPresentList)) {
            const int module = entry.toInt();
            // A module left out here is also missing from the ids and from m_expectedRows, so the
            // row check still holds for the others.
            if (ModLayout::supported(module))
                m_downloadModules.append(module);
            else
                qWarning() << "S-Code download: module" << module << "lies beyond the register layout, left out";
        }
        ids = downloadIds(m_downloadModules, &m_expectedRows);
    } else if (m_index >= 1 && m_index <= 4) {
        ids = kSingleBlock;
        m_expectedRows = kRegisters;
    } else {
        m_expectedRows = 0;
    }
    // Ends without a message box, for example when none of the present modules is supported.
    if (ids.isEmpty() || !context->communicate)
        return;

    RequestRecord cmd = RequestRecord::read(ids, kDownloadFrameId);
    m_downloading = true;
    // Reset before sending, so that an earlier success is not reported when this read brings no
    // usable reply.
    m_downloadSaved = false;
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
    m_downloading = false;

    WgtMsgBox_H box(word(m_downloadSaved ? "strDownloadSucs" : "strExportFail"), eMsgInfo, context->messageParent);
    box.exec();
}

bool wgtModCode::writeScodeXlsx(const QList<QMap<QString, QString> > &newData)
{
    QXlsx::Document doc;
    if (!doc.workbook()->addSheet(QStringLiteral("S-Code")) || !doc.selectSheet(QStringLiteral("S-Code")))
        return false;
    doc.write(QStringLiteral("A1"), QStringLiteral("Module_Id"));
    doc.write(QStringLiteral("B1"), QStringLiteral("S_Code"));
    QXlsx::Format format;
    format.setHorizontalAlignment(QXlsx::Format::AlignLeft);
    format.setVerticalAlignment(QXlsx::Format::AlignVCenter);
    format.setFontSize(12);

    auto writeLines = [&](int firstRow, int firstRegister) {
        const QStringList lines = lineTexts(newData, firstRegister);
        for (int line = 0; line < kLines; ++line) {
            doc.write(firstRow + line, 1, lineLabel(line), format);
            doc.write(firstRow + line, 2, lines.at(line), format);
        }
    };
    if (m_index == 0) {
        // Block k of the reply belongs to entry k of m_downloadModules. The integer division
        // counts complete blocks only, so writeLines does not run past the reply.
        for (int k = 0; k < newData.size() / kRegisters && k < m_downloadModules.size(); ++k) {
            // Each module takes 13 rows, a heading and twelve lines, below the column titles in
            // row 1. The first has its heading in row 2 and lines in rows 3 to 14; the second
            // starts at row 15.
            const int row = 2 + 13 * k;
            doc.write(row, 1, QStringLiteral("module %1").arg(m_downloadModules.at(k)), format);
            writeLines(row + 1, kRegisters * k);
        }
    } else {
        writeLines(2, 0);
    }
    // The result ends up in m_downloadSaved, so a file that cannot be saved also brings the
    // failure message.
    return doc.saveAs(m_fileName);
}

/*
 * Shows the modules as a column of tiles beside a stack of views for the selected one. Two clocks
 * run while the page is shown: m_poll requests the summary, whose reply getSocketData only stores,
 * and m_treeTimer runs createDevTree, which builds or repaints the tiles from what was stored.
 * Clicks come in through instance(): selectModule from a tile, showRange from the range buttons.
 * The three range lists, filled from the present modules, decide which tiles are painted as
 * selectable; the m_show flags decide which list is on view.
 */
#include "upsmod.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

#include "CommunicateInterface.h"
#include "CustomEventType.h"
#include "RequestRecord.h"
#include "appcontext.h"
#include "modglobals.h"
#include "moditem.h"
#include "modsplitbtn.h"
#include "wgtbackground.h"
#include "wgtmaininput.h"
#include "wgtmenubar.h"
#include "wgtmodcode.h"
#include "wgtmodinfo.h"
#include "wgtmodload.h"
#include "wgtmoduleledsta.h"
#include "wgtop.h"

namespace {

// Three single ids and the 33 from 10017 to 10049 make the 36 rows of a reply. getSocketData picks
// rows by their place in this list, so the ids and the row numbers must change together.
const QString kSummaryIds = QStringLiteral("20000,20008,20009,10017-10049");
constexpr int kSummaryRows = 36;
constexpr int kStateWords = 32;

// The page built last; tiles and range buttons reach it through instance().
upsMod *s_instance = nullptr;

// The page's room in its page set (1065 x 650 beside the left menu): the views and the tile
// column side by side under the menu bar, nothing cut off.
constexpr int kViewWidth = 846;
constexpr int kBodyHeight = 558;

const QString kHiddenRangeStyle = QStringLiteral(
    "background-color: rgba(255, 255, 255, 0);border-bottom:0px solid rgb(214, 216, 224);border-radius:0px;"
    "border-image: url(:/image/moditem_normal.png);color: #00CCFF;");

// One 2-bit field of a state word: 0 black, 1 green-blue, 2 red, 3 leaves the colour as it is.
void setLampField(int field, const QColor &current, const std::function<void(const QColor &)> &set)
{
    // Only the two low bits count, so the caller shifts the wanted field down and need not mask
    // it.
    switch (field & 3) {
    case 0:
        set(Qt::black);
        break;
    case 1:
        set(QColor(0, 255, 173));
        break;
    case 2:
        set(QColor(255, 0, 36));
        break;
    default:
        set(current);
        break;
    }
}

QString rowValue(const QList<QMap<QString, QString> > &rows, int row)
{
    return rows.at(row).value(QStringLiteral("0"));
}

} // namespace

const QString upsMod::kGreyBtnStyle = QStringLiteral("background-color: #DADADA;color: #FFFFFF;border-radius:0px;");
const QString upsMod::kGreyBgStyle = QStringLiteral("color: #FFFFFF;border-radius:0px;background-color: #DADADA;");
const QString upsMod::kUnselectedBtnStyle = QStringLiteral(
    "background-color: #DADADA;border-bottom:0px solid rgb(214, 216, 224);border-radius:0px;"
    "border-image: url(:/image/power_unselect.png);color: #00CCFF;");
// Differs from the unselected style only in its picture.
const QString upsMod::kSelectedBtnStyle = QStringLiteral(
    "background-color: #DADADA;border-bottom:0px solid rgb(214, 216, 224);border-radius:0px;"
    "border-image: url(:/image/power_select.png);color: #00CCFF;");
const QString upsMod::kSelectedBgStyle = QStringLiteral(
    "color: #FFFFFF;border-radius:0px;background-color: rgb(107,175,99);");

upsMod::upsMod(int index, QWidget *parent)
    : QWidget(parent)
    , m_poll(this, [this] { getVal(); }, [this] { clearValues(); })
    , m_index(index)
{
    // Creates the menu bar and the stack that the connections and followRights below use.
    initUi();
    s_instance = this;
    m_dataRecv.setRecvType(DataRecv::eRecvData);
    connect(&m_dataRecv, &DataRecv::sendRecvFinished, this, &upsMod::getSocketData);
    m_treeTimer = new QTimer(this);
    connect(m_treeTimer, &QTimer::timeout, this, &upsMod::createDevTree);
    // The entry's number is used as the view's index, so both must be added in the same order.
    connect(m_menuBar, &WgtMenuBar::clicked, m_stack, &QStackedWidget::setCurrentIndex);
    // Sets the S-Code entry for the user of the moment; later changes come through event().
    followRights();
}

upsMod::~upsMod()
{
    // A page built later may have taken the place; it must stay registered when this one goes.
    if (s_instance == this)
        s_instance = nullptr;
}

upsMod *upsMod::instance()
{
    return s_instance;
}

void upsMod::initUi()
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setGeometry(0, 0, width(), height());
    // The page filters its own events: eventFilter starts and stops the clocks on its show and
    // hide.
    installEventFilter(this);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainLayout"));
    mainLayout->setSpacing(6);
    mainLayout->setContentsMargins(6, 6, 6, 30);

    wgtMenu = new QWidget(this);
    wgtMenu->setObjectName(QStringLiteral("wgtMenu"));
    wgtMenu->setMinimumSize(200, kBodyHeight);
    wgtMenu->setMaximumSize(200, kBodyHeight);
    wgtMenu->setStyleSheet(QStringLiteral("border-left: 2px solid #DADADA;"));

    m_wgtRMenu = new QWidget(this);
    m_wgtRMenu->setObjectName(QStringLiteral("m_wgtRMenu"));
    m_wgtRMenu->setFixedHeight(kBodyHeight);
    // 207 is the left margin of 1, the spacing of 6 and the tile column of 200, so the row is at
    // least 1053 wide.
    m_wgtRMenu->setMinimumWidth(kViewWidth + 207);
    m_wgtRMenu->setMaximumWidth(1075);

    m_stack = new QStackedWidget;
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->setFixedSize(kViewWidth, kBodyHeight);

    m_menuBar = new WgtMenuBar(this);
    m_menuBar->setFixedHeight(50);
    m_menuBar->setDirection(0);
    // The S-Code view is always built; its entry follows the current user (followRights).
    m_menuBar->addItem(QStringLiteral("strMainInput"));
    // Entries and views are added in pairs in the order of the View enum; followRights relies on
    // SCode being the same number in both.
    m_stack->addWidget(new wgtMainInput);
    m_menuBar->addItem(QStringLiteral("strOp"));
    m_stack->addWidget(new wgtOp);
    m_menuBar->addItem(QStringLiteral("strLoad"));
    m_stack->addWidget(new wgtModLoad);
    m_menuBar->addItem(QStringLiteral("strInformation"));
    m_stack->addWidget(new wgtModInfo(m_index));
    m_menuBar->addItem(QStringLiteral("strModuleMCode"));
    m_stack->addWidget(new wgtModCode(m_index));
    m_stack->setCurrentIndex(0);
    m_menuBar->setCurrentItem(0);
    m_menuBar->setAlignment(1);

    auto *vLayout = new QHBoxLayout;
    vLayout->setObjectName(QStringLiteral("vLayout"));
    vLayout->setSpacing(6);
    vLayout->setContentsMargins(1, 0, 0, 0);
    vLayout->addWidget(m_stack);
    vLayout->addWidget(wgtMenu);
    // Makes the stack, created without a parent, a child of m_wgtRMenu.
    m_wgtRMenu->setLayout(vLayout);

    auto *panel = new wgtBackground(this);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setSpacing(0);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_wgtRMenu);
    mainLayout->addWidget(m_menuBar);
    mainLayout->addWidget(panel);

    m_tileLayout = new QVBoxLayout(wgtMenu);
    // A tile (189 wide) fits the 200-pixel column beside its left border.
    m_tileLayout->setContentsMargins(6, 10, 4, 10);
    m_tileLayout->setSpacing(4);
}

// The S-Code entry is there only above level 2, decided again at every login and logout; a
// view that goes while shown hands the page to view 0, which stops its polling.
void upsMod::followRights()
{
    AppContext *context = AppContext::current();
    // Without a context the entry is hidden, as it is for a user of level 2 or lower.
    const bool allowed = context && context->user.auth > 2;
    m_menuBar->setButtonHidden(SCode, !allowed);
    if (!allowed && m_stack->currentIndex() == SCode)
        m_menuBar->setCurrentItem(MainInput);
}

void upsMod::getVal()
{
    AppContext *context = AppContext::current();
    if (!context || !context->communicate)
        return;
    // The frame id lets getSocketData tell the reply to this request from others.
    RequestRecord cmd = RequestRecord::read(kSummaryIds, m_poll.nextFrameId());
    context->communicate->sendCmdData(&cmd, &m_dataRecv);
}

void upsMod::getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId)
{
    Q_UNUSED(sts)
    if (!m_poll.accepts(frameId, newData.size(), kSummaryRows))
        return;
    // Row 1 answers id 20008, row 2 id 20009 and row 3 id 10017, the presence mask. Rows 4 to 35
    // are the state words of ids 10018 to 10049, one per module. The tiles are not touched here;
    // they follow at the next tree tick.
    m_sysValue = rowValue(newData, 1).toInt();
    m_modValue = rowValue(newData, 2).toInt();
    setModuleMask(rowValue(newData, 3).toUInt());
    // The module count is a whole division: 600 and 50 give 12. A value below 1 on either side
    // gives 0, which also keeps the division from a zero divisor.
    modCount = m_sysValue >= 1 && m_modValue >= 1 ? m_sysValue / m_modValue : 0;
    m_modeLedSta.clear();
    for (int row = 4; row < kSummaryRows; ++row)
        m_modeLedSta.append(rowValue(newData, row).toInt());
    qDebug() << 717 << "m_modeLedSta" << m_modeLedSta << m_modeLedSta.size();
}

void upsMod::setModuleMask(uint mask)
{
    // Bit 0 stands for module 1, so a mask of 5 gives "1" and "3". The numbers are kept as text,
    // and fillRanges looks them up in that form.
    QStringList present;
    for (int bit = 0; bit < 32; ++bit) {
        if (mask & (1u << bit))
            present.append(QString::number(bit + 1));
    }
    modPresentList = present;
}

void upsMod::setCurrentModule(int module)
{
    // A refused module leaves the earlier selection in place.
    if (ModLayout::supported(module))
        modCurrentId = module;
}

void upsMod::selectModule(int module)
{
    if (!ModLayout::supported(module))
        return;
    // Must come before the restyling, since paintTile compares each module with modCurrentId to
    // choose its look. The tile selected before turns back to unselected in the same pass.
    setCurrentModule(module);
    restyleTiles();
    // Still marks the tile when restyleTiles has stopped early on an empty list.
    setTileSelected(module);
}

// Runs when the page is shown and then once a second. At a count of 0 the tiles stay but turn grey
// and only the range buttons are removed.
void upsMod::createDevTree()
{
    if (modCount >= 1) {
        buildModuleTiles();
        updateTiles();
    } else if (m_tileCount >= 1) {
        resetTiles();
        removeSplitButtons();
        // Coming back to the same count must bring the range buttons back.
        m_tilesStale = true;
    }
}

void upsMod::buildModuleTiles()
{
    const int n = modCount;
    // An unchanged count keeps its tiles, so a normal tick only repaints them. A count above 30 is
    // not built and the old column stays.
    if (n > kMaxModules || (n == m_tileCount && !m_tilesStale))
        return;
    clearTiles();
    removeSplitButtons();
    m_tileCount = n;
    m_tilesStale = false;

    // The stretching spacer comes first and so pushes the tiles to the bottom of the column.
    m_tileLayout->addItem(new QSpacerItem(20, 60, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Counting down puts module 1 lowest. At most ten tiles exist: with 14 modules slots 1 to 10
    // are built and showRange later gives them the numbers 11 to 14.
    for (int k = qMin(n, kTileSlots); k >= 1; --k) {
        auto *item = new modItem(wgtMenu);
        item->setIdText(QString::number(k));
        item->setObjectName(QStringLiteral("%1%2").arg(QStringLiteral("Mod")).arg(k));
        // Grey and disabled until updateTiles finds the module present.
        item->setBtnEnabled(false);
        item->setBtnStyle(kGreyBtnStyle);
        item->setBgStyle(kGreyBgStyle);
        m_tiles[k] = item;
        m_tileLayout->addWidget(item);
        item->show();
    }
    // A new column starts at the first range, whichever was on view before, to match the numbers
    // just given to the tiles.
    m_show1_10 = 1;
    m_show11_20 = 0;
    m_show21_30 = 0;
    if (n <= kTileSlots)
        return;

    m_splitBtn = new modSplitBtn;
    m_splitBtn->setModuleCount(n);
    // The layout makes the button bar a child of wgtMenu and places it under the tiles.
    m_tileLayout->addWidget(m_splitBtn);
    m_splitBtn->show();
    m_hasSplitBtn = 1;
    m_splitBtn->setBtn1Enabled(true);
    m_splitBtn->setBtn1Style(modSplitBtn::kActiveStyle);
    m_splitBtn->setBtn2Enabled(true);
    m_splitBtn->setBtn2Style(modSplitBtn::kIdleStyle);
    if (n <= 20) {
        // With 11 to 20 modules there is no third range. Its button is never enabled, so pressed()
        // leaves this look alone.
        m_splitBtn->setBtn3Style(kHiddenRangeStyle);
        m_splitBtn->setBtn3Hidden(true);
    } else {
        m_splitBtn->setBtn3Enabled(true);
        m_splitBtn->setBtn3Style(modSplitBtn::kIdleStyle);
    }
}

void upsMod::clearTiles()
{
    for (int slot = 1; slot <= kTileSlots; ++slot) {
        // A deleted widget leaves the layout by itself, and deleting null in an unused slot does
        // nothing.
        delete m_tiles[slot];
        m_tiles[slot] = nullptr;
    }
    // The spacer is no widget and has to be taken out and deleted by hand, or each rebuild would
    // add another. Going down keeps the remaining indexes right after a take.
    for (int i = m_tileLayout->count() - 1; i >= 0; --i) {
        if (m_tileLayout->itemAt(i)->spacerItem())
            delete m_tileLayout->takeAt(i);
    }
}

void upsMod::removeSplitButtons()
{
    if (!m_hasSplitBtn)
        return;
    delete m_splitBtn;
    // Cleared together with the flag, so that a second call does nothing and splitButtons() gives
    // null.
    m_splitBtn = nullptr;
    m_hasSplitBtn = 0;
}

modItem *upsMod::tile(int slot) const
{
    // m_tileCount counts modules and may reach 30, while only ten slots exist, so the smaller of
    // the two is the limit.
    if (slot < 1 || slot > qMin(m_tileCount, int(kTileSlots)))
        return nullptr;
    return m_tiles[slot];
}

// One flag at most is set, by buildModuleTiles or showRange. Before the first column is built none
// is, and the result is -1.
int upsMod::activeRange() const
{
    if (m_show1_10 == 1)
        return 0;
    if (m_show11_20 == 1)
        return 1;
    if (m_show21_30 == 1)
        return 2;
    return -1;
}

const QList<int> &upsMod::activeList() const
{
    // Static because the caller gets a reference, which must outlive the call.
    static const QList<int> none;
    switch (activeRange()) {
    case 0:
        return m_mods1_10;
    case 1:
        return m_mods11_20;
    case 2:
        return m_mods21_30;
    default:
        return none;
    }
}

int upsMod::slotOf(int module) const
{
    // Maps a module to its place within its ten: 1 gives 1, 10 gives 10, 11 gives 1 and 20 gives
    // 10. Subtracting 1 before the division keeps 10, 20 and 30 in the range they end.
    return module - 10 * ((module - 1) / 10);
}

void upsMod::showUnselected(modItem *item)
{
    item->setBtnEnabled(true);
    item->setBtnStyle(kUnselectedBtnStyle);
    // The background too: a tile chosen before turns grey at once, not at the next reading.
    item->setBgStyle(kGreyBgStyle);
    item->setIdHighlight(false);
}

void upsMod::updateTiles()
{
    // With no module present the lists are emptied too, or a click on a range button would enable
    // tiles from old entries.
    if (modPresentList.isEmpty()) {
        m_mods1_10.clear();
        m_mods11_20.clear();
        m_mods21_30.clear();
        resetTiles();
        return;
    }
    fillRanges();
    // Every tile goes grey first and the present ones are painted after, so a module that has gone
    // is left grey and disabled.
    resetTiles();
    const QList<int> &list = activeList();
    if (list.isEmpty() || list.size() > kTileSlots)
        return;
    for (int v : list)
        paintTile(v);
}

void upsMod::paintTile(int module)
{
    // The slot does not tell which range is on view, so callers pass only modules from
    // activeList().
    modItem *item = tile(slotOf(module));
    if (!item)
        return;
    showUnselected(item);
    // The selected look is laid over the unselected one, so the order matters.
    if (module == modCurrentId)
        setTileSelected(module);
    // The lamps are set only from a full reading. After clearValues the list is empty and they
    // stay reset. Module 1 has word 0.
    if (m_modeLedSta.size() == kStateWords)
        setTileLamps(m_modeLedSta.at(module - 1), slotOf(module));
}

void upsMod::fillRanges()
{
    // Outside these limits the lists keep what they held.
    if (m_tileCount < 1 || m_tileCount > kMaxModules || modPresentList.isEmpty()
        || modPresentList.size() > kMaxModules)
        return;
    m_mods1_10.clear();
    m_mods11_20.clear();
    m_mods21_30.clear();
    // Present modules beyond the count are left out: with 12 tiles counted and modules 2, 11 and
    // 15 present, the lists hold 2 and 11. Each list is in rising order and has ten entries at
    // most.
    for (int k = 1; k <= m_tileCount; ++k) {
        // A module the register layout cannot hold keeps its tile grey and unselectable.
        if (!ModLayout::supported(k) || !modPresentList.contains(QString::number(k)))
            continue;
        if (k <= 10)
            m_mods1_10.append(k);
        else if (k <= 20)
            m_mods11_20.append(k);
        else
            m_mods21_30.append(k);
    }
}

void upsMod::resetTiles()
{
    for (int slot = 1; slot <= qMin(m_tileCount, int(kTileSlots)); ++slot) {
        // Needs no null test: buildModuleTiles fills each slot up to this limit when it sets
        // m_tileCount.
        modItem *item = m_tiles[slot];
        item->setBtnEnabled(false);
        item->setBtnStyle(kGreyBtnStyle);
        item->resetLed();
        item->setBgStyle(kGreyBgStyle);
    }
}

void upsMod::setTileSelected(int module)
{
    modItem *item = tile(slotOf(module));
    // Modules 3, 13 and 23 share slot 3. The number on the tile tells whether this module is the
    // one on view.
    if (!item || item->idText() != QString::number(module))
        return;
    item->setBtnStyle(kSelectedBtnStyle);
    item->setBgStyle(kSelectedBgStyle);
    item->setIdHighlight(true);
}

void upsMod::setTileLamps(int stateWord, int slot)
{
    modItem *item = tile(slot);
    if (!item)
        return;
    wgtModuleLedSta *led = item->led();
    // The three fields start at bits 0, 3 and 6 and use two bits each. A word of 81 holds 1, 2 and
    // 1: left green-blue, right red, lower green-blue.
    setLampField(stateWord, led->leftColor(), [item](const QColor &c) { item->setLedLeft(c); });
    setLampField(stateWord >> 3, led->rightColor(), [item](const QColor &c) { item->setLedRight(c); });
    setLampField(stateWord >> 6, led->lowerColor(), [item](const QColor &c) { item->setLedLower(c); });
}

void upsMod::restyleTiles()
{
    // Paints from the lists of the last tick without refilling them or greying the tiles first.
    const QList<int> &list = activeList();
    if (list.isEmpty() || list.size() > kTileSlots)
        return;
    // No pass of the event loop here: a tree tick run from it could delete the clicked tile.
    for (int v : list)
        paintTile(v);
}

void upsMod::showRange(int range)
{
    if (range < 0 || range > 2)
        return;
    // Range 1 has base 10, so modules 20 down to 11 go to slots 10 down to 1.
    const int base = 10 * range;
    for (int n = base + kTileSlots; n >= base + 1; --n) {
        modItem *item = tile(n - base);
        if (!item)
            continue;
        // Slots past the last module are hidden: with 14 modules range 1 shows slots 1 to 4 and
        // hides 5 to 10. Going back to a full range shows them again.
        if (modCount < n) {
            item->hide();
            continue;
        }
        item->show();
        item->setIdText(QString::number(n));
        item->setObjectName(QStringLiteral("%1%2").arg(QStringLiteral("Mod")).arg(n));
        item->setBtnEnabled(false);
        item->setBtnStyle(kGreyBtnStyle);
        item->resetLed();
        item->setIdHighlight(false);
        item->setBgStyle(kGreyBgStyle);
    }
    // Set before activeList() is called, which reads these flags to choose the list.
    m_show1_10 = range == 0 ? 1 : 0;
    m_show11_20 = range == 1 ? 1 : 0;
    m_show21_30 = range == 2 ? 1 : 0;
    const QList<int> &list = activeList();
    if (list.isEmpty() || list.size() > kTileSlots)
        return;
    // Present modules become selectable at once. The mark of the selected one and the lamps come
    // with the next tree tick.
    for (int v : list) {
        if (modItem *item = tile(slotOf(v)))
            showUnselected(item);
    }
}

// The lamps show no state without a reading; the tiles and the selection stay.
void upsMod::clearValues()
{
    // Emptied as well as the lamps reset, or the next tree tick would paint the old states again.
    m_modeLedSta.clear();
    for (int slot = 1; slot <= qMin(m_tileCount, int(kTileSlots)); ++slot)
        m_tiles[slot]->resetLed();
}

bool upsMod::event(QEvent *e)
{
    // Both events are acted on here and still passed to QWidget.
    if (e->type() == QEvent::Type(eEventLogin))
        followRights();
    if (e->type() == QEvent::Type(eEventDevConnect))
        clearValues();
    return QWidget::event(e);
}

bool upsMod::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::Show) {
            m_poll.poll();
            m_poll.shown();
            // Shows the stored values at once instead of after the timer's first second.
            createDevTree();
            m_treeTimer->start(1000);
        } else if (event->type() == QEvent::Hide) {
            // A hidden page neither polls nor repaints; its tiles and stored values stay for the
            // next show.
            m_poll.hidden();
            m_treeTimer->stop();
        }
    }
    // The page only looks on; the event goes on to its normal handling.
    return QWidget::eventFilter(watched, event);
}

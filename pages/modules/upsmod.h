#ifndef UPSMOD_H
#define UPSMOD_H

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include "StsVal.h"
#include "datarecv.h"
#include "pollwhileshown.h"

class QStackedWidget;
class QTimer;
class QVBoxLayout;
class WgtMenuBar;
class modItem;
class modSplitBtn;

// The power-module page (page set 0 only): a column of module tiles with state lamps at the
// right and, at the left, five views of the selected module chosen from a menu bar. It reads
// the module summary once a second while shown and is the only writer of modCurrentId and
// modPresentList.
class upsMod : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(upsMod)

public:
    // The views of the stack, in menu order.
    enum View { MainInput = 0, Output, Load, Information, SCode, ViewCount };
    static constexpr int kTileSlots = 10;
    static constexpr int kMaxModules = 30;

    explicit upsMod(int index, QWidget *parent = nullptr);
    ~upsMod() override;

    static upsMod *instance();

    int index() const { return m_index; }
    WgtMenuBar *menuBar() const { return m_menuBar; }
    QStackedWidget *stack() const { return m_stack; }

    // Selecting a module only sets modCurrentId; modules the layout cannot hold are refused.
    void setCurrentModule(int module);
    // A tile's click: select, restyle, highlight.
    void selectModule(int module);
    void restyleTiles();
    void setTileSelected(int module);
    void setTileLamps(int stateWord, int slot);
    void showRange(int range);   // 0: 1-10, 1: 11-20, 2: 21-30
    void showRange1_10() { showRange(0); }
    void showRange11_20() { showRange(1); }
    void showRange21_30() { showRange(2); }
    static void setModuleMask(uint mask);

    // What the column shows (for the page's tests and screenshots).
    int tileCount() const { return m_tileCount; }
    // The tile in slot 1..10, null when the slot holds none.
    modItem *tile(int slot) const;
    modSplitBtn *splitButtons() const { return m_hasSplitBtn ? m_splitBtn : nullptr; }
    int activeRange() const;
    QList<int> stateWords() const { return m_modeLedSta; }

    static const QString kGreyBtnStyle;
    static const QString kGreyBgStyle;
    static const QString kUnselectedBtnStyle;
    static const QString kSelectedBtnStyle;
    static const QString kSelectedBgStyle;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void createDevTree();
    void getVal();
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

private:
    void initUi();
    void clearValues();
    void followRights();
    void buildModuleTiles();
    void clearTiles();
    void removeSplitButtons();
    void updateTiles();
    void fillRanges();
    void resetTiles();
    void showUnselected(modItem *item);
    // A present module's tile: enabled, selected or not, its lamps from the last reading.
    void paintTile(int module);
    const QList<int> &activeList() const;
    int slotOf(int module) const;

    WgtMenuBar *m_menuBar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *wgtMenu = nullptr;
    QWidget *m_wgtRMenu = nullptr;
    modItem *m_tiles[kTileSlots + 1] = {};
    QTimer *m_treeTimer = nullptr;
    modSplitBtn *m_splitBtn = nullptr;
    QVBoxLayout *m_tileLayout = nullptr;
    int m_hasSplitBtn = 0;
    int m_tileCount = 0;
    // The column must be built again even for the same count (its range buttons went at 0).
    bool m_tilesStale = false;
    QList<int> m_mods1_10;
    QList<int> m_mods11_20;
    QList<int> m_mods21_30;
    QList<int> m_modeLedSta;
    int m_show1_10 = 0;
    int m_show11_20 = 0;
    int m_show21_30 = 0;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;
    int m_modValue = 0;
    int m_sysValue = 0;
    int m_index;
};

#endif // UPSMOD_H

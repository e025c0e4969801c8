#ifndef MODOPVIEW_H
#define MODOPVIEW_H

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include <memory>

#include "StsVal.h"
#include "datarecv.h"
#include "pollwhileshown.h"
#include "valuetable.h"

namespace Ui {
class wgtModOp;
}

// The body of the module input and output views, on the one form wgtModOp: three voltage
// gauges scaled from a reference, the table of voltage, current, frequency and power factor
// per phase, and (input only) the two module versions. A small table says what each view reads.
class ModOpView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(ModOpView)

public:
    struct ViewLayout {
        int scaleId;       // the gauges' reference, the same for every module
        int blockBase;     // module 1's first measurement; modules lie 20 ids apart
        bool versions;     // the module's two versions and their captions
        int logNumber;
    };

    ~ModOpView() override;

    // The ids read for a module; empty for one the register layout cannot hold.
    static QString idList(const ViewLayout &view, int module);
    static int replyRows(const ViewLayout &view) { return view.versions ? 17 : 13; }

    void setPhaseNames(int style);
    QString cellText(int row, int column) const { return m_table->text(row, column); }

protected:
    ModOpView(const ViewLayout &view, QWidget *parent);


private slots:
    void getVal();
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

private:
    void initUi();
    void retranslateUi();
    void clearValues();
    void updateTable(const QList<QMap<QString, QString> > &newData);

    const ViewLayout m_layout;
    Ui::wgtModOp *ui;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;
    std::unique_ptr<ValueTable> m_table;
};

#endif // MODOPVIEW_H

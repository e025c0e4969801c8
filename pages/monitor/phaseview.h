#ifndef PHASEVIEW_H
#define PHASEVIEW_H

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
class wgtBypass;
}

// What one power-path view reads and where each value sits in its reply.
struct PhaseViewTable {
    QString ids;
    int rows;
    int reference;      // gauge reference: the gauges run to 1.5 times it
    int phaseConfig;    // 7: three phases
    int voltage;        // phase A; phases B and C follow, the same for the rows below
    int current;
    int frequency;
    int powerFactor;
    const char *ratedCaption;   // row 4: caption word, rated voltage and frequency; none: the view's own
    int ratedVoltage;
    int ratedFrequency;
};

// The three-phase view of one power path (bypass, mains input, output) on the shared form: three
// voltage gauges and the 5-row value table, read while shown. One phase only unless the phase
// configuration reads 7.
class PhaseView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PhaseView)

public:
    ~PhaseView() override;

    QString cellText(int row, int column) const { return m_table->text(row, column); }
    static bool threePhase(const QList<QMap<QString, QString> > &rows, int position);

protected:
    PhaseView(const PhaseViewTable &table, int index, QWidget *parent);


    // What only the bypass view shows: its information fields and its own row 4.
    virtual void updateExtras(const QList<QMap<QString, QString> > &rows);
    virtual void retranslateExtras();
    // The information fields' blank state.
    virtual void clearExtras();

    // The words of the view; each view runs it once at the end of its construction.
    void retranslateUi();

    static QString value(const QList<QMap<QString, QString> > &rows, int position);
    static QString number(const QList<QMap<QString, QString> > &rows, int position);
    static QString version(const QList<QMap<QString, QString> > &rows, int major, int minor);

    Ui::wgtBypass *ui;
    std::unique_ptr<ValueTable> m_table;
    int m_index;

private slots:
    void getVal();
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

private:
    void clearValues();
    void updateTable(const QList<QMap<QString, QString> > &rows, bool three);

    const PhaseViewTable m_spec;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;
};

#endif // PHASEVIEW_H

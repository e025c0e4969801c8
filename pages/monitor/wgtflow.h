#ifndef WGTFLOW_H
#define WGTFLOW_H

#include <QList>
#include <QMap>
#include <QRegion>
#include <QString>
#include <QVector>
#include <QWidget>

#include "StsVal.h"
#include "datarecv.h"
#include "flowlines.h"
#include "pollwhileshown.h"

namespace Ui {
class wgtFlow;
}

// The power-flow diagram of the overview page: the UPS's power paths as a line picture with
// eight picture cells, the paths in use drawn as dashed lines that move with the flow. Reads
// the ten state codes while shown; its own 500 ms step animates and refreshes the pictures.
class wgtFlow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtFlow)

public:
    explicit wgtFlow(QWidget *parent = nullptr);
    ~wgtFlow() override;

    void requestData();

    const FlowLines::Codes &codes() const { return m_codes; }
    const QVector<double> &dashPattern() const { return m_dashPattern; }

private slots:
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

protected:
    void timerEvent(QTimerEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void initUi();
    void clearValues();
    void updateImages();
    void animateStep();
    QRegion linesRegion() const;

    Ui::wgtFlow *ui;
    int m_dashA = 2;
    int m_dashB = 2;
    QVector<double> m_dashPattern;
    int m_animTimerId = 0;
    QRegion m_linesDrawn;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;
    FlowLines::Codes m_codes;
};

#endif // WGTFLOW_H

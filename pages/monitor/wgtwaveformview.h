#ifndef WGTWAVEFORMVIEW_H
#define WGTWAVEFORMVIEW_H

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>
#include <QWidget>

#include "StsVal.h"
#include "datarecv.h"
#include "pollwhileshown.h"

namespace Ui {
class wgtWaveFormView;
}

// The wave form of one three-phase quantity (output voltage, output current, bypass voltage):
// 120 samples a phase, read in one request of 360 registers while shown, drawn as three traces.
class wgtWaveFormView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(wgtWaveFormView)

public:
    explicit wgtWaveFormView(QWidget *parent = nullptr);
    ~wgtWaveFormView() override;

    // The id list of a quantity; empty for any other number.
    static QString idsOf(int group);
    // A register text as a sample: a whole number cut to its low 16 bits, read as signed.
    static double sample(const QString &text);
    // The y range for the traces: 1.2 times the largest magnitude; false when all are 0.
    static bool yRange(const QVector<double> &a, const QVector<double> &b, const QVector<double> &c, double *limit);

    int group() const { return m_group; }
    QVector<double> trace(int phase) const;

public slots:
    void getCurrentID(int id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void getVal();
    void getSocketData(QList<QMap<QString, QString> > &newData, StsVal sts, int frameId);

private:
    void initUi();
    void updateTraces();
    void clearTraces();

    Ui::wgtWaveFormView *ui;
    DataRecv m_dataRecv;
    PollWhileShown m_poll;
    QVector<double> m_traceA;
    QVector<double> m_traceB;
    QVector<double> m_traceC;
    int m_group = 0;
};

#endif // WGTWAVEFORMVIEW_H

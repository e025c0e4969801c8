// The request path as a page drives it: a read answered from the image into a DataRecv, a
// write taken up to its pending mark, and the alarm page's rows built from a reply.
#include "benchimage.h"

#include "RequestRecord.h"
#include "alarmrows.h"
#include "communicate.h"
#include "datarecv.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QMap>
#include <QString>

namespace {

using Rows = QList<QMap<QString, QString>>;

// The input/output summary's read: 28 ids.
const char *const kSummaryIds =
    "10008,10171,10172,10068,10071,10074,10077,10088-10099,10108,10111,10114,10117,10128,10131,10137,10009,10010";
// One wave-form quantity: 360 samples.
const char *const kWaveIds = "12243-12602";

void readIds(benchmark::State &state, const char *ids, int count)
{
    Communicate communicate;
    DataRecv recv;
    int delivered = 0;
    QObject::connect(&recv, &DataRecv::sendRecvFinished,
                     [&delivered](Rows &rows, StsVal, int) { delivered += rows.size(); });
    const RequestRecord read = RequestRecord::read(QString::fromLatin1(ids), 1);
    for (auto _ : state) {
        RequestRecord cmd = read;
        communicate.sendCmdData(&cmd, &recv);
    }
    if (delivered != count * int(state.iterations()))
        state.SkipWithError("the reply did not carry one row per id");
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ReadSummary28(benchmark::State &state)
{
    readIds(state, kSummaryIds, 28);
}
BENCHMARK(BM_ReadSummary28);

void BM_ReadWaveForm360(benchmark::State &state)
{
    readIds(state, kWaveIds, 360);
}
BENCHMARK(BM_ReadWaveForm360);

// The buzzer setting (function 6): stored, limits checked, marked pending for the worker.
void BM_WriteToPending(benchmark::State &state)
{
    Communicate communicate;
    DataRecv recv;
    bool accepted = true;
    QObject::connect(&recv, &DataRecv::sendRecvFinished, [&accepted](Rows &rows, StsVal, int) {
        accepted = accepted && rows.size() == 1 && rows.first().value(QStringLiteral("sts")) == QLatin1String("1");
    });
    int value = 0;
    for (auto _ : state) {
        RequestRecord cmd = RequestRecord::write(QStringLiteral("20011"), QString::number(value ^= 1), 1);
        communicate.sendCmdData(&cmd, &recv);
    }
    if (!accepted)
        state.SkipWithError("the write was refused");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteToPending);

// The alarm page's rows: 50 current alarms, and a history list of 5,000.
void BM_AlarmRows(benchmark::State &state)
{
    const int count = int(state.range(0));
    Rows rows;
    for (int i = 0; i < count; ++i) {
        rows.append({{QStringLiteral("devType"), QStringLiteral("2")},
                     {QStringLiteral("bId"), QString::number(i % 4)},
                     {QStringLiteral("nameStrId"), QString::number(2000 + i % 200)},
                     {QStringLiteral("almLevel"), QString::number(2 + i % 3)},
                     {QStringLiteral("time"), QString::number(1798322662 + 60 * i)}});
    }
    QList<AlmRowStruct> out;
    for (auto _ : state) {
        parseSocketData(rows, true, &out, eStsOk);
        benchmark::DoNotOptimize(out);
    }
    if (out.size() != count)
        state.SkipWithError("not every alarm became a row");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AlarmRows)->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

// The serial worker's planning: the poll blocks of model 0 built on connect, and the search for
// pending requests it runs before every send.
#include "benchimage.h"

#include "mydatabase.h"
#include "polltask.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PlanModel0(benchmark::State &state)
{
    QList<PollTaskStruct> tasks;
    for (auto _ : state) {
        tasks.clear();
        buildPollTasks(g_dataBase, BenchImage::kUps, &tasks);
    }
    if (tasks.isEmpty())
        state.SkipWithError("no poll block was planned");
    state.counters["blocks"] = tasks.size();
    state.SetItemsProcessed(state.iterations() * tasks.size());
}
BENCHMARK(BM_PlanModel0);

// Nothing pending: the pass over the whole image that finds no request.
void BM_NextRequestFullImage(benchmark::State &state)
{
    QList<PollTaskStruct> active;
    for (auto _ : state) {
        active.clear();
        buildNextRequest(g_dataBase, BenchImage::kUps, &active);
    }
    state.counters["built"] = active.size();
}
BENCHMARK(BM_NextRequestFullImage);

// One write: stored as a page stores it, then built into the write and its read-back.
void BM_WriteStoredAndBuilt(benchmark::State &state)
{
    const int buzzer = BenchImage::indexOf(20011);
    QList<PollTaskStruct> active;
    int value = 0;
    for (auto _ : state) {
        active.clear();
        value ^= 1;
        g_dataBase.setVal(BenchImage::kUps, quint16(buzzer), value, value, MyDataBase::eSrcRequest);
        buildNextRequest(g_dataBase, BenchImage::kUps, &active);
    }
    if (active.isEmpty())
        state.SkipWithError("the pending write was not built");
    state.counters["built"] = active.size();
}
BENCHMARK(BM_WriteStoredAndBuilt);

} // namespace

// Creating an object in a pool of n objects: when every slot is in use (the pool grows) and
// when only the last slot is free. Both stay flat as n grows: no walk over the whole pool.
#include <benchmark/benchmark.h>

#include "world/list_obj.h"

namespace {

class Token : public ListObj, public HasStaticObjectList<Token> {};

void fill(int n) {
    Token::deinitList();
    for (int i = 0; i < n; ++i)
        Token::newItem(nullptr);
}

// newItem on a full pool of n objects (appends), the new object taken away again untimed.
void BM_NewItemWhenFull(benchmark::State& state) {
    fill(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Token* token = Token::newItem(nullptr);
        benchmark::DoNotOptimize(token);
        state.PauseTiming();
        delete Token::list.back();
        Token::list.pop_back();  // it was in use: no free slot to forget
        state.ResumeTiming();
    }
    Token::deinitList();
}

// delItem of the last object and newItem taking its slot again, in a pool of n objects.
void BM_ReuseLastSlot(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    fill(n);
    for (auto _ : state) {
        Token::delItem(n - 1);
        benchmark::DoNotOptimize(Token::newItem(nullptr));
    }
    Token::deinitList();
}

}  // namespace

BENCHMARK(BM_NewItemWhenFull)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ReuseLastSlot)->Arg(1000)->Arg(10000)->Arg(100000);

BENCHMARK_MAIN();

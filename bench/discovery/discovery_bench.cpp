// What a flood costs the search: ten thousand forged answers handed to the
// search machine (each parsed, kept once by address, queued for its turn),
// and ten thousand hits added to the list a person chooses from. Both grow
// linearly: the figures per item should not change with the count.
#include "found_tv_list.h"
#include "search_machine.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr Ipv4 Pc = 0x0A4D0002; // 10.77.0.2
constexpr Ipv4 Mask16 = 0xFFFF0000;

std::vector<std::string> forgedAnswers(std::size_t count)
{
    std::vector<std::string> answers;
    for (std::size_t i = 0; i < count; ++i) {
        const Ipv4 sender = Pc + 1 + static_cast<Ipv4>(i);
        answers.push_back("HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=1800\r\nLOCATION: http://"
            + ipv4Text(sender)
            + ":49152/description.xml\r\nSERVER: Linux/6 UPnP/1.0 forged/1.0\r\n"
              "ST: upnp:rootdevice\r\nUSN: uuid:forged::upnp:rootdevice\r\n\r\n");
    }
    return answers;
}

void BM_ForgedAnswersReachTheMachine(benchmark::State &state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> answers = forgedAnswers(count);
    const SearchMachine::Time start {};
    for (auto _ : state) {
        SearchMachine machine;
        machine.start(start, 55000, {{"eth0", Pc, Mask16}}, {});
        machine.searchSent(start, true);
        for (std::size_t i = 0; i < count; ++i)
            machine.datagramArrived(start, Pc + 1 + static_cast<Ipv4>(i), answers[i]);
        benchmark::DoNotOptimize(machine.takeActions());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ForgedAnswersReachTheMachine)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_HitsFillTheListOfTvs(benchmark::State &state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<FoundTv> hits;
    for (std::size_t i = 0; i < count; ++i)
        hits.push_back({ipv4Text(Pc + 1 + static_cast<Ipv4>(i)), 55000, "Box", "", "10.77.0.2"});
    for (auto _ : state) {
        FoundTvList list(20);
        for (const FoundTv &hit : hits)
            list.add(hit);
        benchmark::DoNotOptimize(list.choice());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HitsFillTheListOfTvs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

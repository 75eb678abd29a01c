// What a click costs in reading the settings file: the sender reads the
// TV's keys before every packet, on the window's GUI thread. A file that
// has not changed since it was read costs one stat(); one just changed is
// read again, at most MaxSettingsFileBytes of it; one over the limit is
// refused from its size alone. Each must stay far below a frame (16 ms).
#include "settings_file.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const std::vector<std::string> TvKeys {"RemoteHost", "RemotePort", "ConnectTimeout"};

// A settings file of `size` bytes: the TV's keys, then comment lines; or,
// past the limit, a sparse tail that costs no disk.
class BenchFile {
public:
    explicit BenchFile(std::uintmax_t size)
    {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/settings_bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_dir = pattern;
        std::string text = "[Samsung_TV]\nRemoteHost=192.168.1.33\nRemotePort=55000\n"
                           "ConnectTimeout=3000\n";
        while (text.size() < std::min<std::uintmax_t>(size, MaxSettingsFileBytes))
            text += "; a comment line of the kind a person may leave in the file\n";
        text.resize(std::min<std::uintmax_t>(size, text.size()));
        std::ofstream(path(), std::ios::binary) << text;
        std::filesystem::resize_file(path(), size);
    }
    ~BenchFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    BenchFile(const BenchFile &) = delete;
    BenchFile &operator=(const BenchFile &) = delete;
    std::string path() const { return m_dir + "/Telequill.ini"; }

private:
    std::string m_dir;
};

void readForClicks(benchmark::State &state, std::int64_t racyWindowNs)
{
    const BenchFile file(static_cast<std::uintmax_t>(state.range(0)));
    const SettingsFile settings(file.path(), racyWindowNs);
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.readStoredStrings("Samsung_TV", TvKeys));
}

// The bytes kept: trusted as soon as they are read.
void BM_ClickWithFileUnchanged(benchmark::State &state)
{
    readForClicks(state, std::numeric_limits<std::int64_t>::min());
}
BENCHMARK(BM_ClickWithFileUnchanged)->Arg(1024)->Arg(MaxSettingsFileBytes);

// The bytes never trusted, as within two seconds of an edit: read anew;
// 200 MB, over the limit, refused at every click without a read.
void BM_ClickWithFileJustChanged(benchmark::State &state)
{
    readForClicks(state, std::numeric_limits<std::int64_t>::max());
}
BENCHMARK(BM_ClickWithFileJustChanged)
    ->Arg(1024)
    ->Arg(MaxSettingsFileBytes)
    ->Arg(200'000'000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

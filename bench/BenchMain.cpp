// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark program: runs each hot path and its floor alternately, pairs every run of the path
// with the floor's run beside it, and prints the median of the paired ratios beside the path's
// goal.
//
// Adding a path: write the project's side and its floor (the least work that does the same job) as
// benchmark functions, declare them in BenchPaths.h and add one line to kPaths below, with the
// ratio the path must stay at or under. bench/README.md says more.
#include "BenchPaths.h"
#include "BenchPhotos.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

unsigned Cores() {
    return std::max(1u, std::thread::hardware_concurrency());
}

// The thumbnails on every core: a third of one core's time on eight cores, less speed-up below.
double GridCoresGoal() {
    const unsigned cores = Cores();
    return cores >= 8 ? 0.30 : std::min(2.4 / cores, 0.75);
}

struct RatioPath {
    const char* path;
    void (*project)(benchmark::State&);
    void (*floor)(benchmark::State&);
    // The path keeps its goal while the median of its ratios is at or under this.
    double goal;
    // Timed runs per run of the project's side; 0: as many as the minimum time takes.
    // Paths whose untimed preparation (decodes waited for) dwarfs the timed part set a few.
    int iterations = 0;
};

// One line per hot path: its name in the ratio lines, the project's side, the floor and the goal.
const RatioPath kPaths[] = {
    {"decode-1/8", DecodeEighth, DecodeEighthFloor, 1.10},
    {"decode-full", DecodeFull, DecodeFullFloor, 1.10},
    {"rotate-90", Rotate90, Rotate90Floor, 5.0},
    {"reduce-8bit", Reduce8Bit, Reduce8BitFloor, 12},
    {"encode-q95", EncodeQ95, EncodeQ95Floor, 1.10},
    {"grid-36", Grid36, Grid36Floor, 1.15},
    {"enlarge", Enlarge, EnlargeFloor, 1.15},
    {"grid-36-cores", Grid36Cores, Grid36Floor, GridCoresGoal()},
    {"next-enlarged", NextEnlarged, EnlargeFloor, 0.15, 3},
    {"enlarge-first-paint", EnlargeFirstPaint, EnlargeFloor, 0.10, 3},
    {"grid-36-cores-2", Grid36Cores2, Grid36Floor, 0.60},
    {"enlarge-after-rest", EnlargeAfterRest, BigDecodeFloor, 0.15, 3},
    {"enlarge-cold-click-baseline", EnlargeColdClickBaseline, Baseline24MpFloor, 0.60, 3},
    {"enlarge-cold-click-progressive", EnlargeColdClickProgressive, BigDecodeFloor, 0.85, 3},
    {"grid-36-disc", Grid36Disc, Grid36DiscFloor, 1.15, 1},
    {"enlarge-next-disc", EnlargeNextDisc, EnlargeNextDiscFloor, 1.3, 3},
    {"save-section-100k", SaveSection100k, SaveSection100kFloor, 3.0},
};

struct Settings {
    int pairs = 7;           // runs of each side per path
    double minSeconds = 0.2; // of one run
};

double LoadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Keeps each run's real time per iteration, and the load average while the runs went on, keyed
// by the run's name; prints nothing itself.
class RunCollector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.error_occurred) {
                m_errors[name] = run.error_message;
            } else {
                m_times[name] = run.GetAdjustedRealTime();
            }
            m_loads.push_back(LoadAverage());
        }
    }
    const double* Time(const std::string& name) const {
        auto found = m_times.find(name);
        return found == m_times.end() ? nullptr : &found->second;
    }
    const std::map<std::string, std::string>& Errors() const { return m_errors; }
    const std::vector<double>& Loads() const { return m_loads; }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, std::string> m_errors;
    std::vector<double> m_loads;
};

std::string RunName(const RatioPath& p, bool floor, int pair) {
    return std::string(p.path) + (floor ? " floor" : "") + " #" + std::to_string(pair + 1);
}

// Path and floor alternate, the side that goes first swapping from pair to pair, so neither
// side always meets the machine a little later than the other.
void Register(const RatioPath& p, const Settings& settings) {
    for (int pair = 0; pair < settings.pairs; ++pair) {
        for (int side = 0; side < 2; ++side) {
            const bool floor = (side == 1) == (pair % 2 == 0);
            auto* benchmark = benchmark::RegisterBenchmark(RunName(p, floor, pair).c_str(),
                                                           floor ? p.floor : p.project)
                                  ->UseRealTime()
                                  ->Unit(benchmark::kMillisecond);
            if (p.iterations > 0 && !floor) {
                benchmark->Iterations(p.iterations);
            } else {
                benchmark->MinTime(settings.minSeconds);
            }
        }
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Prints the path's pairs and its line "ratio <path> <median> goal <= <goal> pass|miss"; nothing
// when no pair of the path ran (filtered out).
void Report(const RatioPath& p, const Settings& settings, const RunCollector& runs) {
    std::vector<double> ratios;
    for (int pair = 0; pair < settings.pairs; ++pair) {
        const double* project = runs.Time(RunName(p, false, pair));
        const double* floor = runs.Time(RunName(p, true, pair));
        if (project != nullptr && floor != nullptr && *floor > 0) {
            ratios.push_back(*project / *floor);
            std::printf("  %-20s pair %d: %9.3f ms / %9.3f ms = %.3f\n", p.path, pair + 1, *project,
                        *floor, ratios.back());
        }
    }
    if (ratios.empty()) {
        return;
    }
    const double median = Median(ratios);
    const auto [least, most] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("ratio %s %.2f goal <= %.2f %s (pairs %zu, %.2f to %.2f)\n", p.path, median, p.goal,
                median <= p.goal ? "pass" : "miss", ratios.size(), *least, *most);
}

// Takes the program's own options out of the arguments; the rest are Google Benchmark's
// (--benchmark_filter=REGEX picks paths by name).
Settings TakeSettings(int& argc, char** argv) {
    Settings settings;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            settings.pairs = 3;
            settings.minSeconds = 0.05;
        } else if (std::strncmp(argv[i], "--pairs=", 8) == 0) {
            settings.pairs = std::max(1, std::atoi(argv[i] + 8));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return settings;
}

} // namespace

int main(int argc, char** argv) {
    const Settings settings = TakeSettings(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        std::fputs("options: --quick (3 pairs of short runs), --pairs=N, and Google Benchmark's\n",
                   stderr);
        return 2;
    }
    for (const RatioPath& p : kPaths) {
        Register(p, settings);
    }
    const double loadBefore = LoadAverage();
    RunCollector runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    benchmark::Shutdown();

    std::fputs(PhotoNotes().c_str(), stdout);
    std::vector<double> loads = runs.Loads();
    loads.push_back(loadBefore);
    const auto [least, most] = std::minmax_element(loads.begin(), loads.end());
    std::printf("machine: %u cores, load average %.2f before the runs, %.2f to %.2f in all\n",
                Cores(), loadBefore, *least, *most);
    for (const auto& [name, message] : runs.Errors()) {
        std::printf("error %s: %s\n", name.c_str(), message.c_str());
    }
    for (const RatioPath& p : kPaths) {
        Report(p, settings, runs);
    }
    return runs.Errors().empty() ? 0 : 1;
}

// The benchmark program: runs each hot path beside its floor and prints their ratios.
#include "BenchPaths.h"
#include "BenchPhotos.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

struct RatioPath {
    const char* path;
    void (*project)(benchmark::State&);
    void (*floor)(benchmark::State&);
    // Timed runs per repetition of the project's side; 0: as many as the minimum time takes.
    // Paths whose untimed preparation (decodes waited for) dwarfs the timed part set a few.
    int iterations = 0;
};

// One line per hot path: its name in the ratio lines, the project's side and the floor.
const RatioPath kPaths[] = {
    {"decode-1/8", DecodeEighth, DecodeEighthFloor},
    {"decode-full", DecodeFull, DecodeFullFloor},
    {"rotate-90", Rotate90, Rotate90Floor},
    {"reduce-8bit", Reduce8Bit, Reduce8BitFloor},
    {"encode-q95", EncodeQ95, EncodeQ95Floor},
    {"grid-36", Grid36, Grid36Floor},
    {"enlarge", Enlarge, EnlargeFloor},
    {"grid-36-cores", Grid36Cores, Grid36Floor},
    {"next-enlarged", NextEnlarged, EnlargeFloor, 3},
    {"enlarge-first-paint", EnlargeFirstPaint, EnlargeFloor, 3},
};

constexpr int kRepetitions = 7;

// Keeps the median real time of every benchmark while printing as usual.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }
    const std::map<std::string, double>& Medians() const { return m_medians; }

private:
    std::map<std::string, double> m_medians;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const RatioPath& p : kPaths) {
        for (auto [suffix, function] : {std::pair{"", p.project}, std::pair{" floor", p.floor}}) {
            auto* benchmark =
                benchmark::RegisterBenchmark((std::string(p.path) + suffix).c_str(), function)
                    ->Repetitions(kRepetitions)
                    ->ReportAggregatesOnly(true)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
            if (p.iterations > 0 && function == p.project) {
                benchmark->Iterations(p.iterations);
            } else {
                benchmark->MinTime(0.2);
            }
        }
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::fputs(PhotoNotes().c_str(), stdout);
    const auto& medians = reporter.Medians();
    for (const RatioPath& p : kPaths) {
        auto project = medians.find(p.path);
        auto floor = medians.find(std::string(p.path) + " floor");
        if (project != medians.end() && floor != medians.end() && floor->second > 0) {
            std::printf("ratio %s %.2f\n", p.path, project->second / floor->second);
        }
    }
    return 0;
}

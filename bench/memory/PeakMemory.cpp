// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's peak resident size while the user rests the pointer on the thumbnail of a
// 100-megapixel baseline 4:2:0 picture and opens it with a double click: the real main window
// under the offscreen platform, with real timers, on a roll of three pictures (the big one between
// two 24-megapixel ones, so that the grid and the enlarged view decode their neighbours ahead as
// on a camera's roll). The process's peak (VmHWM, and the resident size sampled every 2 ms) is
// reset once the pictures are made, so the figure is the viewer's own, its start included.
//
// Usage: quillet-peak-memory [--rest-ms N] [--limit-mb N]
//   --rest-ms   how long the pointer rests on the thumbnail before the double click (1000)
//   --limit-mb  the peak allowed (800); the program exits 1 above it

#include "BenchPhotos.h"

#include "app/ViewerDlg.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"
#include "support/ViewerDlgPeer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A figure of /proc/self/status in MB ("VmHWM", "VmRSS"); -1 when it is not there.
double StatusMb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) {
            std::istringstream fields(line.substr(prefix.size()));
            long kb = -1;
            fields >> kb;
            return kb < 0 ? -1 : kb / 1024.0;
        }
    }
    return -1;
}

// The resident size from /proc/self/statm in MB; -1 when it cannot be read.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = -1;
    statm >> size >> resident;
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024.0) / 1024.0;
}

// Samples the resident size every few milliseconds while it lives: the kernel's peak is kept per
// thread and brought together lazily, so it may miss a peak by a little.
class CResidentSampler {
public:
    CResidentSampler() : m_thread([this] { Sample(); }) {}
    ~CResidentSampler() {
        m_bStop = true;
        m_thread.join();
    }
    CResidentSampler(const CResidentSampler&) = delete;
    CResidentSampler& operator=(const CResidentSampler&) = delete;
    double Peak() const { return m_dPeak.load(); }

private:
    void Sample() {
        while (!m_bStop) {
            const double now = ResidentMb();
            if (now > m_dPeak.load()) {
                m_dPeak = now;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::atomic<bool> m_bStop{false};
    std::atomic<double> m_dPeak{0};
    std::thread m_thread;
};

// Sets the peak to the present resident size (Linux: "5" to clear_refs).
bool ResetPeak() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return refs.good();
}

void Report(const char* stage) {
    std::printf("%-34s resident %7.1f MB, peak %7.1f MB\n", stage, StatusMb("VmRSS"),
                StatusMb("VmHWM"));
}

// Runs the event loop, as while the user looks at the window, until `done` or `limit` has passed;
// false on the limit.
bool LookUntil(CViewerDlg& dlg, const std::function<bool()>& done, Clock::duration limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= end) {
            return false;
        }
        PumpMessages(&dlg, {});
        dlg.UpdateWindow();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

CPoint CentreOf(const CRect& rc) {
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

} // namespace

int main(int argc, char** argv) {
    int restMs = 1000;
    double limitMb = 800;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rest-ms") == 0 && i + 1 < argc) {
            restMs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--limit-mb") == 0 && i + 1 < argc) {
            limitMb = std::atof(argv[++i]);
        } else {
            std::fputs("usage: quillet-peak-memory [--rest-ms N] [--limit-mb N]\n", stderr);
            return 2;
        }
    }

    const std::filesystem::path disk = std::filesystem::path(ScratchFolder()) / "peak";
    const std::filesystem::path roll = disk / "Images" / "Roll1";
    std::filesystem::create_directories(roll);
    const std::string& big = Baseline100MpJpeg();
    const std::string& camera = Baseline24MpJpeg();
    const char* const names[] = {"Photo01.jpg", "Photo02.jpg", "Photo03.jpg"};
    const std::string sources[] = {camera, big, camera};
    for (int i = 0; i < 3; ++i) {
        std::filesystem::copy_file(sources[i], roll / names[i],
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::fputs(PhotoNotes().c_str(), stdout);
    std::printf("100 MP file: %.1f MB\n", std::filesystem::file_size(big) / (1024.0 * 1024.0));
    Report("pictures made");
    if (!ResetPeak()) {
        std::puts("the peak could not be reset: it includes making the pictures");
    }

    bool ok = true;
    CResidentSampler sampler;
    {
        char name[] = "quillet-peak-memory";
        char* args[] = {name, nullptr};
        int count = 1;
        CPlatformSession session(count, args);
        InstallResources();
        ScriptMessageBoxes({});
        ForceScreenSize(1920, 1080);
        SetCurrentDirectory(disk.string());
        CViewerDlg dlg;
        PostTestAction([&] {
            dlg.UpdateWindow();
            const auto settled = [&] {
                return Peer(dlg).m_bAllLoaded != FALSE && !Peer(dlg).m_decoder.Busy();
            };
            ok = LookUntil(dlg, settled, std::chrono::seconds(120));
            Report("grid drawn, current decoded ahead");
            const CPoint at = CentreOf(Peer(dlg).m_cellRects[1]);
            TestMouseMove(&dlg, at, false);
            const Clock::time_point rest = Clock::now() + std::chrono::milliseconds(restMs);
            LookUntil(
                dlg, [&] { return Clock::now() >= rest; }, std::chrono::hours(1));
            std::printf(
                "rested %d ms: the decode ahead %s\n", restMs,
                Peer(dlg).m_decoder.FullReady(dlg.HiResPath(Peer(dlg).m_pictures[1].m_strFile),
                                              Peer(dlg).m_pictures[1])
                    ? "has ended"
                    : "has not ended");
            Report("rested on the 100 MP thumbnail");
            TestDoubleClick(&dlg, at);
            dlg.UpdateWindow();
            const auto opened = [&] {
                return Peer(dlg).m_bStandIn == FALSE && Peer(dlg).m_viewPicture.m_bLoaded &&
                       Peer(dlg).m_viewPicture.m_image.Width() == 12288;
            };
            ok = LookUntil(dlg, opened, std::chrono::seconds(120)) && ok;
            Report("100 MP picture drawn");
            ok = LookUntil(
                     dlg, [&] { return !Peer(dlg).m_decoder.Busy(); }, std::chrono::seconds(120)) &&
                 ok;
            Report("neighbours decoded ahead");
            dlg.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
    }
    const double peak = std::max(StatusMb("VmHWM"), sampler.Peak());
    std::printf("peak: the kernel's %.1f MB, sampled %.1f MB\n", StatusMb("VmHWM"), sampler.Peak());
    if (!ok) {
        std::puts("error: the picture was not opened in time");
        return 1;
    }
    const bool pass = peak >= 0 && peak <= limitMb;
    std::printf("peak resident %.1f MB limit %.0f MB %s\n", peak, limitMb, pass ? "pass" : "miss");
    return pass ? 0 : 1;
}

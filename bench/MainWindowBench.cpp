// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's two heavy paths, run on the real window under the offscreen platform: the
// first grid of a roll, and opening a picture enlarged.

#include "BenchPaths.h"
#include "BenchPhotos.h"
#include "SimulatedDrive.h"

#include "app/PictureDecoderSeam.h"
#include "app/ViewerDlg.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"
#include "support/ViewerDlgPeer.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kGridPictures = 36;

// The window system for one benchmark run; set up outside the timed part.
class CBenchPlatform {
public:
    CBenchPlatform() : m_session(m_argc, m_argv) {
        InstallResources();
        SetManualTimers(true);
        ScriptMessageBoxes({});
        ForceScreenSize(1280, 800);
    }

private:
    char m_name[16] = "quillet-bench";
    char* m_argv[2] = {m_name, nullptr};
    int m_argc = 1;
    CPlatformSession m_session;
};

// A disk whose Roll1 holds the given files directly (no LoRes or HiRes folder).
std::string MakeDisk(const std::string& name, const std::vector<std::string>& sources) {
    const std::filesystem::path disk = std::filesystem::path(ScratchFolder()) / name;
    const std::filesystem::path roll = disk / "Images" / "Roll1";
    std::filesystem::create_directories(roll);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "Photo%02zu.jpg", i + 1);
        std::filesystem::copy_file(sources[i], roll / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return disk.string();
}

// 36 photographs of 3072 x 2048.
const std::vector<std::string>& GridPhotos() {
    static const std::vector<std::string> paths = [] {
        const std::string photo = ScratchFolder() + "/photo-3072x2048.jpg";
        NaturePhoto().SaveJpeg(photo, 90);
        const std::string disk = MakeDisk("grid", std::vector<std::string>(kGridPictures, photo));
        std::vector<std::string> list;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(disk) / "Images/Roll1")) {
            list.push_back(entry.path().string());
        }
        return list;
    }();
    return paths;
}

// Runs the viewer started from `disk` and calls `body` inside its loop.
void RunViewer(const std::string& disk, const std::function<void(CViewerDlg&)>& body) {
    CBenchPlatform platform;
    const std::string previous = GetCurrentDirectory();
    SetCurrentDirectory(disk);
    CViewerDlg dlg;
    PostTestAction([&] {
        dlg.UpdateWindow();
        body(dlg);
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    SetCurrentDirectory(previous);
}

// Each timed run loads roll 1 and draws its grid as the first grid of the roll is drawn.
void TimeFirstGrids(benchmark::State& state, CViewerDlg& dlg) {
    for (auto _ : state) {
        Peer(dlg).m_bAllLoaded = FALSE;
        dlg.LoadRoll(1);
        dlg.UpdateWindow();
    }
    if (dlg.RollPictureCount() != kGridPictures || !Peer(dlg).m_bAllLoaded) {
        state.SkipWithError("the grid was not drawn");
    }
}

} // namespace

// From loading the roll to its last thumbnail drawn, as the first grid of a run draws it: each
// thumbnail decoded at 1/8 and drawn, with the window's input dispatched between thumbnails.
void GridOf36(benchmark::State& state, bool onEveryCore) {
    const std::string disk = std::filesystem::path(GridPhotos().front())
                                 .parent_path()
                                 .parent_path()
                                 .parent_path()
                                 .string();
    CPictureDecoderSeam::s_bThumbnailsAhead = onEveryCore;
    RunViewer(disk, [&](CViewerDlg& dlg) { TimeFirstGrids(state, dlg); });
    CPictureDecoderSeam::s_bThumbnailsAhead = true;
}

// On the user-interface thread alone, as before decoding ahead.
void Grid36(benchmark::State& state) {
    GridOf36(state, false);
}

void Grid36Cores(benchmark::State& state) {
    GridOf36(state, true);
}

// As on a machine of two cores: the decoder's pool has two workers.
void Grid36Cores2(benchmark::State& state) {
    CPictureDecoderSeam::s_nWorkers = 2;
    GridOf36(state, true);
    CPictureDecoderSeam::s_nWorkers = 0;
}

void Grid36Floor(benchmark::State& state) {
    const std::vector<std::string>& photos = GridPhotos();
    for (auto _ : state) {
        for (const std::string& path : photos) {
            RgbRows rows;
            BareDecode(path, 8, rows);
            benchmark::DoNotOptimize(rows.rgb.get());
        }
    }
}

// From the "View" command on a 5640 x 3172 picture to the enlarged picture drawn.
void Enlarge(benchmark::State& state) {
    const std::string disk = MakeDisk("enlarge", {ElephantsJpeg()});
    const std::int64_t standIn = CViewerDlgPeer::s_nStandInPixels;
    CViewerDlgPeer::s_nStandInPixels = INT64_MAX; // the full picture, not its thumbnail first
    RunViewer(disk, [&](CViewerDlg& dlg) {
        for (auto _ : state) {
            state.PauseTiming();
            if (Peer(dlg).m_nViewMode == ViewMode::Enlarged) {
                dlg.OnView();
                dlg.UpdateWindow();
            }
            Peer(dlg).m_viewPicture.m_bLoaded = false; // decode afresh, as for another picture
            state.ResumeTiming();
            dlg.OnView();
            dlg.UpdateWindow();
        }
        if (Peer(dlg).m_nViewMode != ViewMode::Enlarged || !Peer(dlg).m_viewPicture.m_bLoaded ||
            Peer(dlg).m_viewPicture.m_image.Width() != 5640) {
            state.SkipWithError("the enlarged picture was not drawn");
        }
    });
    CViewerDlgPeer::s_nStandInPixels = standIn;
}

// From "View" on a 5640 x 3172 picture not decoded yet to the first drawing in the picture
// rectangle: its thumbnail, while the full decode runs on.
void EnlargeFirstPaint(benchmark::State& state) {
    const std::string disk = MakeDisk("enlarge", {ElephantsJpeg()});
    RunViewer(disk, [&](CViewerDlg& dlg) {
        bool standIn = true;
        for (auto _ : state) {
            state.PauseTiming();
            if (Peer(dlg).m_nViewMode == ViewMode::Enlarged) {
                dlg.OnView();
                dlg.UpdateWindow();
            }
            Peer(dlg).m_decoder.DropFull();
            Peer(dlg).m_decoder.WaitForWorkers();
            Peer(dlg).m_viewPicture.m_bLoaded = false; // not decoded yet, as for another picture
            state.ResumeTiming();
            dlg.OnView();
            dlg.UpdateWindow();
            state.PauseTiming();
            standIn = standIn && Peer(dlg).m_bStandIn && !Peer(dlg).m_viewPicture.m_bLoaded;
            state.ResumeTiming();
        }
        Peer(dlg).m_decoder.WaitForWorkers();
        if (Peer(dlg).m_nViewMode != ViewMode::Enlarged || !standIn) {
            state.SkipWithError("the thumbnail was not drawn first");
        }
    });
}

// As a user looking at the picture: the event loop runs until no decode is left.
void LetDecodesEnd(CViewerDlg& dlg) {
    for (int pass = 0; pass < 10 && Peer(dlg).m_decoder.Busy(); ++pass) {
        Peer(dlg).m_decoder.WaitForWorkers();
        PumpMessages(&dlg, {});
        dlg.UpdateWindow();
    }
    for (int pass = 0; pass < 3; ++pass) {
        PumpMessages(&dlg, {});
        dlg.UpdateWindow();
    }
    Peer(dlg).m_decoder.WaitForWorkers();
}

// "Next" in the enlarged view of 5640 x 3172 pictures, once the picture shown is drawn and its
// neighbours' decodes have ended, to the next picture drawn.
void NextEnlarged(benchmark::State& state) {
    const std::string& photo = ElephantsJpeg();
    const std::string disk = MakeDisk("next", {photo, photo, photo});
    RunViewer(disk, [&](CViewerDlg& dlg) {
        bool drawn = true;
        for (auto _ : state) {
            state.PauseTiming();
            if (Peer(dlg).m_nViewMode != ViewMode::Enlarged) {
                dlg.OnView();
            }
            dlg.OnFirst();
            dlg.UpdateWindow();
            // A user looking at the picture: it and its neighbours are decoded meanwhile.
            LetDecodesEnd(dlg);
            LetDecodesEnd(dlg);
            state.ResumeTiming();
            dlg.OnNext();
            dlg.UpdateWindow();
            state.PauseTiming();
            drawn = drawn && Peer(dlg).m_nCurPicture == 1 && Peer(dlg).m_viewPicture.m_bLoaded &&
                    !Peer(dlg).m_bStandIn && Peer(dlg).m_viewPicture.m_image.Width() == 5640;
            state.ResumeTiming();
        }
        Peer(dlg).m_decoder.WaitForWorkers();
        if (!drawn) {
            state.SkipWithError("the next picture was not drawn");
        }
    });
}

namespace {

// One bare full-size decode of the file per run.
void BareFullDecodes(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        RgbRows rows;
        BareDecode(path, 1, rows);
        benchmark::DoNotOptimize(rows.rgb.get());
    }
}

} // namespace

void EnlargeFloor(benchmark::State& state) {
    BareFullDecodes(state, ElephantsJpeg());
}

namespace {

using Clock = std::chrono::steady_clock;

// The event loop runs, as while the user looks at the window, until `until`.
void LookUntil(CViewerDlg& dlg, Clock::time_point until) {
    while (Clock::now() < until) {
        PumpMessages(&dlg, {});
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

CPoint CentreOf(const CRect& rc) {
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// Back to the complete grid with no full-size picture decoded or held: the first picture
// selected, the pointer off the thumbnails.
void BackToTheGrid(CViewerDlg& dlg) {
    if (Peer(dlg).m_nViewMode == ViewMode::Enlarged) {
        dlg.OnView();
        dlg.UpdateWindow();
    }
    Peer(dlg).m_viewPicture = CPicture();
    dlg.SelectThumbnail(0);
    Peer(dlg).m_decoder.DropFull();
    Peer(dlg).m_decoder.WaitForWorkers();
    TestMouseMove(&dlg, {Peer(dlg).m_rcView.left + 1, Peer(dlg).m_rcView.top + 1}, false);
    LetDecodesEnd(dlg);
}

} // namespace

// In a complete grid the pointer rests on the thumbnail of a 5640 x 3172 progressive picture for
// as long as one bare full decode of it takes (timed here) and 200 ms, then double clicks it: to
// the full-resolution picture drawn.
void EnlargeAfterRest(benchmark::State& state) {
    const std::string& big = BigProgressiveJpeg();
    const std::string disk = MakeDisk("rest", {GridPhotos().front(), big});
    const Clock::time_point before = Clock::now();
    RgbRows rows;
    BareDecode(big, 1, rows);
    const Clock::duration rest = Clock::now() - before + std::chrono::milliseconds(200);
    rows = RgbRows();
    RunViewer(disk, [&](CViewerDlg& dlg) {
        bool drawn = true;
        for (auto _ : state) {
            state.PauseTiming();
            BackToTheGrid(dlg);
            const CPoint at = CentreOf(Peer(dlg).m_cellRects[1]);
            const Clock::time_point start = Clock::now();
            TestMouseMove(&dlg, at, false);
            // The rest timer is manual here: it fires when its time has passed.
            LookUntil(dlg, start + std::chrono::milliseconds(CViewerDlg::kPointerRestMs));
            FireTimer(&dlg, CViewerDlg::kPointerRestTimer);
            LookUntil(dlg, start + rest);
            state.ResumeTiming();
            TestDoubleClick(&dlg, at);
            dlg.UpdateWindow();
            while (Peer(dlg).m_bStandIn) {
                // The thumbnail stands in: the full picture follows when its decode ends.
                PumpMessages(&dlg, {});
                dlg.UpdateWindow();
            }
            state.PauseTiming();
            drawn = drawn && Peer(dlg).m_nCurPicture == 1 && Peer(dlg).m_viewPicture.m_bLoaded &&
                    Peer(dlg).m_viewPicture.m_image.Width() == 5640;
            state.ResumeTiming();
        }
        Peer(dlg).m_decoder.WaitForWorkers();
        if (Peer(dlg).m_nViewMode != ViewMode::Enlarged || !drawn) {
            state.SkipWithError("the big picture was not drawn");
        }
    });
}

void BigDecodeFloor(benchmark::State& state) {
    BareFullDecodes(state, BigProgressiveJpeg());
}

namespace {

// In a complete grid, a double click on the thumbnail of `photo`, the roll's second picture, with
// no rest before it: nothing of it decoded ahead, as the first picture is the current one. Timed
// to the first drawing that is sharp: the decode at a fraction of the size, or the full picture
// when its decode ends first (on a progressive file both decode every scan, and they end close
// together).
void ColdClick(benchmark::State& state, const std::string& photo, const char* disk) {
    RunViewer(MakeDisk(disk, {GridPhotos().front(), photo}), [&](CViewerDlg& dlg) {
        bool drawn = true;
        for (auto _ : state) {
            state.PauseTiming();
            BackToTheGrid(dlg);
            const CPoint at = CentreOf(Peer(dlg).m_cellRects[1]);
            const std::string path = dlg.HiResPath(Peer(dlg).m_pictures[1].m_strFile);
            // A paint of the window while the decoder holds the decode at a fraction of the
            // size draws it.
            const auto scaledReady = [&] {
                return Peer(dlg).m_decoder.StandInOf(path, Peer(dlg).m_pictures[1]) != nullptr;
            };
            bool sharp = false;
            const auto look = [&](const MSG& msg) {
                sharp = sharp || (msg.message == WM_PAINT && msg.hwnd == &dlg && scaledReady());
            };
            state.ResumeTiming();
            TestDoubleClick(&dlg, at);
            dlg.UpdateWindow();
            while (!sharp && Peer(dlg).m_bStandIn) {
                PumpMessages(&dlg, look);
                RECT pending;
                const bool paints = dlg.GetUpdateRect(&pending) != FALSE && scaledReady();
                dlg.UpdateWindow();
                sharp = sharp || paints;
            }
            state.PauseTiming();
            drawn = drawn && Peer(dlg).m_nCurPicture == 1 &&
                    Peer(dlg).m_nViewMode == ViewMode::Enlarged;
            // The full picture follows, untimed, before the next run.
            while (Peer(dlg).m_bStandIn) {
                PumpMessages(&dlg, {});
                dlg.UpdateWindow();
            }
            state.ResumeTiming();
        }
        Peer(dlg).m_decoder.WaitForWorkers();
        if (!drawn) {
            state.SkipWithError("the picture was not opened");
        }
    });
}

} // namespace

// A 6000 x 4000 baseline picture.
void EnlargeColdClickBaseline(benchmark::State& state) {
    ColdClick(state, Baseline24MpJpeg(), "cold-baseline");
}

void Baseline24MpFloor(benchmark::State& state) {
    BareFullDecodes(state, Baseline24MpJpeg());
}

// The 5640 x 3172 progressive picture at quality 100.
void EnlargeColdClickProgressive(benchmark::State& state) {
    ColdClick(state, BigProgressiveJpeg(), "cold-progressive");
}

namespace {

// A photo finisher's roll of 36 on a disc: LoRes copies of 768 x 512 coded at qualities from 40
// to 92 (some 30 to 100 KB), each beside its HiRes twin, the 3072 x 2048 photograph.
const std::string& FinisherDisc() {
    static const std::string disk = [] {
        const std::string hiRes = ScratchFolder() + "/photo-3072x2048.jpg";
        GridPhotos(); // codes the photograph
        RgbRows small;
        BareDecode(hiRes, 4, small);
        const std::filesystem::path root = std::filesystem::path(ScratchFolder()) / "finisher";
        const std::filesystem::path roll = root / "Images" / "Roll1";
        std::filesystem::create_directories(roll / "LoRes");
        std::filesystem::create_directories(roll / "HiRes");
        for (int i = 0; i < kGridPictures; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Pic%02d.jpg", i + 1);
            BareEncode(small, (roll / "LoRes" / name).string(), 40 + i * 52 / (kGridPictures - 1));
            std::filesystem::copy_file(hiRes, roll / "HiRes" / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return root.string();
    }();
    return disk;
}

std::vector<std::string> FinisherFiles(const char* folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(FinisherDisc()) / "Images/Roll1" / folder)) {
        files.push_back(entry.path().string());
    }
    return files;
}

} // namespace

// The photo finisher's grid on every core, from the simulated optical drive: from loading the
// roll to its last thumbnail drawn.
void Grid36Disc(benchmark::State& state) {
    RunViewer(FinisherDisc(), [&](CViewerDlg& dlg) {
        Peer(dlg).m_decoder.WaitForWorkers(); // the first grid's work, from the fast disk
        CSimulatedDrive drive;
        TimeFirstGrids(state, dlg);
    });
}

// The drive's own time for the grid: one seek and one transfer of each LoRes file.
void Grid36DiscFloor(benchmark::State& state) {
    const std::vector<std::string> files = FinisherFiles("LoRes");
    CSimulatedDrive drive;
    for (auto _ : state) {
        for (const std::string& path : files) {
            CSimulatedDrive::ReadWhole(path);
        }
    }
}

// "Next" in the enlarged view right after the picture shown was drawn, from the simulated
// drive, while its neighbours are being read ahead, to the next picture drawn in full.
void EnlargeNextDisc(benchmark::State& state) {
    const std::int64_t standIn = CViewerDlgPeer::s_nStandInPixels;
    CViewerDlgPeer::s_nStandInPixels = INT64_MAX; // the full picture, not its thumbnail first
    RunViewer(FinisherDisc(), [&](CViewerDlg& dlg) {
        Peer(dlg).m_decoder.WaitForWorkers(); // the first grid's work, from the fast disk
        CSimulatedDrive drive;
        dlg.OnView();
        dlg.UpdateWindow();
        bool drawn = true;
        int expected = Peer(dlg).m_nCurPicture;
        for (auto _ : state) {
            dlg.OnNext();
            dlg.UpdateWindow();
            state.PauseTiming();
            ++expected;
            drawn = drawn && Peer(dlg).m_nCurPicture == expected &&
                    Peer(dlg).m_viewPicture.m_bLoaded && !Peer(dlg).m_bStandIn &&
                    Peer(dlg).m_viewPicture.m_strFile ==
                        dlg.HiResPath(
                            Peer(dlg).m_pictures[static_cast<std::size_t>(expected)].m_strFile);
            state.ResumeTiming();
        }
        Peer(dlg).m_decoder.Shutdown();
        if (!drawn) {
            state.SkipWithError("the next picture was not drawn");
        }
    });
    CViewerDlgPeer::s_nStandInPixels = standIn;
}

// The drive's own time for the picture shown: one seek and one transfer of its HiRes file.
void EnlargeNextDiscFloor(benchmark::State& state) {
    const std::string hiRes = FinisherFiles("HiRes").front();
    CSimulatedDrive drive;
    for (auto _ : state) {
        CSimulatedDrive::ReadWhole(hiRes);
    }
}

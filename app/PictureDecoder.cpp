// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding ahead on the worker pool, and the hand-over of the decoded pictures.

#include "app/PictureDecoder.h"
#include "app/PictureDecoderSeam.h"

#include "platform/MessageLoop.h"
#include "platform/UiThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>

namespace {

// How often the windows are painted while a thumbnail is waited for: once a frame.
constexpr std::chrono::milliseconds kPaintInterval(16);

std::mutex g_delayLock;
std::string g_delayFragment;
int g_delayMs = 0;
int g_delayedDecodes = 0;
std::vector<std::string> g_delayedPaths;
std::vector<std::string> g_heldFragments;
std::condition_variable g_released;

// A fragment ending in '$' matches only at the end of the name.
bool SeamMatches(const std::string& name, const std::string& fragment) {
    if (!fragment.empty() && fragment.back() == '$') {
        const std::size_t n = fragment.size() - 1;
        return name.size() >= n && name.compare(name.size() - n, n, fragment, 0, n) == 0;
    }
    return name.find(fragment) != std::string::npos;
}

bool HeldForTests(const std::string& path) {
    return std::any_of(g_heldFragments.begin(), g_heldFragments.end(),
                       [&](const std::string& f) { return SeamMatches(path, f); });
}

void DelayForTests(const std::string& path, const std::atomic<bool>* abandoned = nullptr) {
    int ms = 0;
    {
        std::unique_lock lock(g_delayLock);
        if (!g_delayFragment.empty() && SeamMatches(path, g_delayFragment)) {
            ms = g_delayMs;
            ++g_delayedDecodes;
            g_delayedPaths.push_back(path);
        }
        // Never for good: a test whose window never asks for the release fails instead of hanging.
        g_released.wait_for(lock, std::chrono::seconds(5), [&] {
            return !HeldForTests(path) || (abandoned != nullptr && abandoned->load());
        });
    }
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

std::span<const std::uint8_t> BytesOf(const CFileBytes* bytes) {
    return bytes != nullptr ? bytes->View() : std::span<const std::uint8_t>{};
}

// A start file's full-size decode on a worker of its own, from the bytes its reader read, while
// `wanted` runs here; the picture takes the result.
bool LoadWhileWanted(CPicture& picture, bool trueColor, const LOGPALETTE256* palette,
                     const std::shared_ptr<CDiscReader::CRead>& read,
                     const std::function<bool()>& wanted) {
    struct Decode {
        CPicture decoded;
        std::unique_ptr<LOGPALETTE256> pPalette;
        std::atomic<bool> bAbandoned{false};
        std::mutex lock;
        std::condition_variable ended;
        bool bDone = false;
    };
    auto decode = std::make_shared<Decode>();
    decode->decoded.m_strFile = picture.m_strFile;
    decode->decoded.CopyViewState(picture, false);
    if (palette != nullptr) {
        decode->pPalette = std::make_unique<LOGPALETTE256>(*palette);
    }
    {
        CWorkerPool pool(1);
        pool.Start([decode, read, trueColor] {
            const std::unique_ptr<CFileBytes> bytes = read->Take();
            if (bytes != nullptr && !decode->bAbandoned.load(std::memory_order_acquire)) {
                DelayForTests(decode->decoded.m_strFile, &decode->bAbandoned);
                decode->decoded.Load(true, trueColor, decode->pPalette.get(),
                                     SDecodeWait{true, &decode->bAbandoned}, bytes->View());
            }
            {
                std::lock_guard guard(decode->lock);
                decode->bDone = true;
            }
            decode->ended.notify_all();
        });
        std::unique_lock guard(decode->lock);
        while (!decode->ended.wait_for(guard, kPaintInterval, [&] { return decode->bDone; })) {
            guard.unlock();
            const bool stillWanted = wanted();
            guard.lock();
            if (!stillWanted) {
                decode->bAbandoned.store(true, std::memory_order_release);
                read->Drop();
                CDecodeBudget::Shared().WakeWaiters();
                { std::lock_guard held(g_delayLock); }
                g_released.notify_all();
                break;
            }
        }
        // The worker stops at its decode's next read or row of blocks.
    }
    if (decode->bAbandoned.load() || !decode->decoded.m_bLoaded) {
        // Abandoned, or not read within the bound: shown as a file that does not decode.
        decode->decoded.m_bLoaded = false;
        decode->decoded.m_bLoadFailed = true;
    }
    picture.TakeImage(decode->decoded);
    return picture.m_bLoaded;
}

} // namespace

// A full-size decode's file, read once by its medium's reader for the decode and its stand-in's:
// whichever runs first takes the bytes. The full decode lets them go when it ends; a stand-in
// that begins after that reads the file itself.
struct CPictureDecoder::SharedRead {
    explicit SharedRead(std::shared_ptr<CDiscReader::CRead> fileRead) : read(std::move(fileRead)) {}
    std::shared_ptr<const CFileBytes> Take() {
        std::lock_guard guard(lock);
        if (!bTaken) {
            bTaken = true;
            bytes = read->Take();
        }
        return bytes;
    }
    void Release() {
        std::lock_guard guard(lock);
        bytes.reset();
    }

    const std::shared_ptr<CDiscReader::CRead> read;
    std::mutex lock;
    bool bTaken = false;
    std::shared_ptr<const CFileBytes> bytes;
};

// One decode. The picture belongs to the worker until `done`; then to whoever takes it.
struct CPictureDecoder::Job {
    CPicture picture;
    std::string path;
    // What the decode depends on besides the file: the turn and the transform it applies.
    std::int32_t nRotation = 0;
    std::string strTransform;
    bool bFullSize = false;
    // Decoding ahead: given up when it does not fit the budget beside the running decodes.
    bool bAhead = false;
    bool bTrueColor = true;
    std::unique_ptr<LOGPALETTE256> pPalette;
    std::function<void()> notify;
    // The file, read by its medium's reader.
    std::shared_ptr<CDiscReader::CRead> read;
    // Full-size decodes: the read shared with the stand-in's decode.
    std::shared_ptr<SharedRead> shared;
    int nScale = 1;               // a stand-in's fraction of the full size
    std::shared_ptr<Job> standIn; // decoded beside a full-size copy

    std::mutex lock;
    std::condition_variable ended;
    bool bClaimed = false; // a worker or the user-interface thread runs it, or it was dropped
    bool bDone = false;
    bool bNoRoom = false; // ended without decoding: the budget had no room for it
    // Nobody will take it: a wait for the budget ends.
    std::atomic<bool> bAbandoned{false};

    // Loads the picture unless someone else claimed it first; true when this call ran it.
    // `needed`: someone waits for it now, so it waits for room even when decoded ahead.
    bool Run(bool needed) {
        {
            std::lock_guard guard(lock);
            if (bClaimed) {
                return false;
            }
            bClaimed = true;
        }
        // The bytes are freed when the decode ends.
        std::shared_ptr<const CFileBytes> bytes =
            shared != nullptr ? shared->Take() : std::shared_ptr<const CFileBytes>(read->Take());
        bool tried = false;
        if (!bAbandoned.load(std::memory_order_acquire)) {
            DelayForTests(nScale > 1 ? path + "#1/" + std::to_string(nScale) : path);
            tried = picture.Load(bFullSize, bTrueColor, pPalette.get(),
                                 SDecodeWait{needed || !bAhead, &bAbandoned}, BytesOf(bytes.get()),
                                 nScale) ||
                    picture.m_bLoadFailed;
        }
        bytes.reset();
        if (shared != nullptr && nScale == 1) {
            shared->Release();
        }
        {
            std::lock_guard guard(lock);
            bDone = true;
            bNoRoom = !tried;
        }
        ended.notify_all();
        return true;
    }
};

bool NoEscapeWaiting() {
    return KeyWaiting(VK_ESCAPE) == FALSE;
}

int StandInScale(SIZE full, SIZE view, SIZE fitted) {
    if (view.cx <= 0 || view.cy <= 0 || full.cx < 2 * std::int64_t{view.cx} ||
        full.cy < 2 * std::int64_t{view.cy}) {
        return 1;
    }
    for (int denom : {8, 4, 2}) {
        // Sides rounded down: the decode rounds them up, so it covers them too.
        if (full.cx / denom >= fitted.cx && full.cy / denom >= fitted.cy) {
            return denom;
        }
    }
    return 1;
}

CPictureDecoder::CPictureDecoder() : m_pool(CPictureDecoderSeam::s_nWorkers) {}

CPictureDecoder::~CPictureDecoder() {
    Shutdown();
}

void CPictureDecoderSeam::DelayDecodesOf(const std::string& fragment, int ms) {
    std::lock_guard lock(g_delayLock);
    g_delayFragment = fragment;
    g_delayMs = ms;
    g_delayedDecodes = 0;
    g_delayedPaths.clear();
}

void CPictureDecoderSeam::HoldDecodesOf(std::vector<std::string> fragments) {
    {
        std::lock_guard lock(g_delayLock);
        g_heldFragments = std::move(fragments);
    }
    g_released.notify_all();
}

void CPictureDecoderSeam::ReleaseDecodesOf(const std::string& fragment) {
    {
        std::lock_guard lock(g_delayLock);
        std::erase(g_heldFragments, fragment);
    }
    g_released.notify_all();
}

int CPictureDecoderSeam::DelayedDecodes() {
    std::lock_guard lock(g_delayLock);
    return g_delayedDecodes;
}

std::vector<std::string> CPictureDecoderSeam::DelayedPaths() {
    std::lock_guard lock(g_delayLock);
    return g_delayedPaths;
}

void CPictureDecoder::SetDisplay(bool trueColor, const LOGPALETTE256* palette) {
    const bool same =
        trueColor == m_bTrueColor && (palette == nullptr) == (m_pPalette == nullptr) &&
        (palette == nullptr || std::equal(reinterpret_cast<const char*>(palette),
                                          reinterpret_cast<const char*>(palette + 1),
                                          reinterpret_cast<const char*>(m_pPalette.get())));
    if (same) {
        return;
    }
    // Pictures decoded for another display would be drawn wrongly.
    AbandonThumbnails();
    DropFull();
    m_bTrueColor = trueColor;
    m_pPalette = palette != nullptr ? std::make_unique<LOGPALETTE256>(*palette) : nullptr;
}

std::shared_ptr<CPictureDecoder::Job>
CPictureDecoder::Start(const CPicture& source, const std::string& path, bool fullSize, bool ahead,
                       std::function<void()> notify, int scale,
                       std::shared_ptr<SharedRead> shared) {
    auto job = std::make_shared<Job>();
    // A fresh picture with the file and the view state, as the enlarged copy is prepared.
    job->picture.m_strFile = path;
    job->picture.CopyViewState(source, false);
    job->path = path;
    job->nRotation = source.m_nRotation;
    job->strTransform = source.m_transform.m_strText;
    job->bFullSize = fullSize;
    job->bAhead = ahead;
    job->bTrueColor = m_bTrueColor;
    if (m_pPalette != nullptr) {
        job->pPalette = std::make_unique<LOGPALETTE256>(*m_pPalette);
    }
    job->notify = std::move(notify);
    job->nScale = scale;
    if (shared != nullptr) {
        job->read = shared->read;
    } else {
        job->read = CDiscReader::Ask(path, !fullSize ? ReadPriority::Thumbnail
                                           : ahead   ? ReadPriority::Ahead
                                                     : ReadPriority::Shown);
        if (fullSize) {
            shared = std::make_shared<SharedRead>(job->read);
        }
    }
    job->shared = std::move(shared);
    {
        // Filled before the lock is released: the worker takes the lock before reading.
        std::lock_guard guard(job->lock);
    }
    m_pool.Start(
        [this, job] {
            if (job->Run(false) && job->notify) {
                m_pool.PostBack(job->notify);
            }
        },
        ahead);
    return job;
}

bool CPictureDecoder::Matches(const Job& job, const std::string& path, const CPicture& state) {
    return job.path == path && job.nRotation == state.m_nRotation &&
           job.strTransform == state.m_transform.m_strText;
}

bool CPictureDecoder::Holds(Job& job, const std::string& path, const CPicture& state) {
    if (!Matches(job, path, state)) {
        return false;
    }
    std::lock_guard guard(job.lock);
    return !job.bNoRoom;
}

void CPictureDecoder::Finish(Job& job, bool bKeepPainted) {
    if (bKeepPainted) {
        // A slow picture must not leave the screen black: a worker decodes it (its turn comes
        // first, as the grid asks in order) while the windows are painted here.
        std::unique_lock guard(job.lock);
        while (!job.ended.wait_for(guard, kPaintInterval, [&job] { return job.bDone; })) {
            guard.unlock();
            ProcessPendingPaints();
            guard.lock();
        }
        return;
    }
    // Wanted now: its file goes before every other one still to be read.
    job.read->Raise(ReadPriority::Shown);
    // Not started yet: run here rather than wait for a worker; started: wait for its end.
    if (!job.Run(true)) {
        std::unique_lock guard(job.lock);
        job.ended.wait(guard, [&job] { return job.bDone; });
    }
}

void CPictureDecoder::Drop(Job& job) {
    {
        std::lock_guard guard(job.lock);
        job.bClaimed = true;
    }
    job.bAbandoned.store(true, std::memory_order_release);
    job.read->Drop();
    CDecodeBudget::Shared().WakeWaiters();
    if (job.standIn != nullptr) {
        Drop(*job.standIn);
    }
}

void CPictureDecoder::StartThumbnails(const std::vector<CPicture>& pictures, int count) {
    AssertUiThread("the picture decoder's lists");
    if (!CPictureDecoderSeam::s_bThumbnailsAhead) {
        AbandonThumbnails();
        return;
    }
    count = std::clamp(count, 0, static_cast<int>(pictures.size()));
    std::vector<std::shared_ptr<Job>> jobs(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const CPicture& picture = pictures[i];
        if ((picture.m_bLoaded && picture.m_image.HasPixels()) || picture.m_bLoadFailed) {
            continue; // decoded, or known to fail
        }
        if (i < m_thumbnails.size() && m_thumbnails[i] != nullptr &&
            Matches(*m_thumbnails[i], picture.m_strFile, picture)) {
            jobs[i] = std::move(m_thumbnails[i]); // already under way
        } else {
            jobs[i] = Start(picture, picture.m_strFile, false, false, {});
        }
    }
    AbandonThumbnails();
    m_thumbnails = std::move(jobs);
}

bool CPictureDecoder::LoadNow(CPicture& picture, bool fullSize, bool trueColor,
                              const LOGPALETTE256* palette,
                              std::shared_ptr<CDiscReader::CRead> asked,
                              const std::function<bool()>& wanted) {
    const ReadPriority priority = fullSize ? ReadPriority::Shown : ReadPriority::Thumbnail;
    const std::shared_ptr<CDiscReader::CRead> read =
        asked != nullptr && asked->Path() == picture.m_strFile
            ? std::move(asked)
            : CDiscReader::Ask(picture.m_strFile, priority);
    read->Raise(priority);
    if (wanted) {
        return LoadWhileWanted(picture, trueColor, palette, read, wanted);
    }
    const std::unique_ptr<CFileBytes> bytes = read->Take();
    return picture.Load(fullSize, trueColor, palette, {}, BytesOf(bytes.get()));
}

bool CPictureDecoder::TakeThumbnail(int i, CPicture& picture) {
    AssertUiThread("the picture decoder's lists");
    if (i < 0 || static_cast<std::size_t>(i) >= m_thumbnails.size() || m_thumbnails[i] == nullptr) {
        return false;
    }
    std::shared_ptr<Job> job = std::move(m_thumbnails[i]);
    if (!Matches(*job, picture.m_strFile, picture)) {
        Drop(*job); // made for another file or turn
        return false;
    }
    // The user-interface thread waits for it: nothing is more urgent.
    job->read->Raise(ReadPriority::Shown);
    Finish(*job, true);
    picture.TakeImage(job->picture);
    return true;
}

void CPictureDecoder::AbandonThumbnails() {
    AssertUiThread("the picture decoder's lists");
    for (const std::shared_ptr<Job>& job : m_thumbnails) {
        if (job != nullptr) {
            Drop(*job);
        }
    }
    m_thumbnails.clear();
}

void CPictureDecoder::StartFull(const std::string& path, const CPicture& rollPicture, bool ahead,
                                std::function<void()> notify, int standInScale) {
    AssertUiThread("the picture decoder's lists");
    const auto held = FindFull(path, rollPicture);
    if (held != m_full.end()) {
        Job& full = **held;
        bool done = false;
        {
            std::lock_guard guard(full.lock);
            done = full.bDone;
        }
        // Decoded ahead and still under way: the stand-in is decoded beside it, and the file is
        // now wanted on screen.
        if (standInScale > 1 && full.standIn == nullptr && !done) {
            full.read->Raise(ReadPriority::Shown);
            full.standIn =
                Start(rollPicture, path, true, false, std::move(notify), standInScale, full.shared);
        }
        return;
    }
    MakeRoomForFull(path);
    std::shared_ptr<Job> full = Start(rollPicture, path, true, ahead, notify);
    if (standInScale > 1) {
        // Not behind other work: the stand-in is what the user waits for.
        full->standIn =
            Start(rollPicture, path, true, false, std::move(notify), standInScale, full->shared);
    }
    m_full.push_back(std::move(full));
}

void CPictureDecoder::MakeRoomForFull(const std::string& path) {
    // A copy of the file for another turn or state, or one given up, is of no use: a decode
    // still to run or running would only take memory beside the two copies held.
    auto stale = std::remove_if(m_full.begin(), m_full.end(), [&](const auto& job) {
        if (job->path != path) {
            return false;
        }
        Drop(*job);
        return true;
    });
    m_full.erase(stale, m_full.end());
    while (m_full.size() >= 2) {
        // The oldest copy makes room.
        Drop(*m_full.front());
        m_full.erase(m_full.begin());
    }
}

void CPictureDecoder::KeepDecoded(CPicture& decoded, std::int32_t rotation,
                                  const std::string& transform) {
    AssertUiThread("the picture decoder's lists");
    auto job = std::make_shared<Job>();
    job->path = decoded.m_strFile;
    job->picture.m_strFile = decoded.m_strFile;
    job->picture.TakeImage(decoded);
    job->nRotation = rotation;
    job->strTransform = transform;
    job->bFullSize = true;
    job->bAhead = true;
    job->bTrueColor = m_bTrueColor;
    job->read = std::make_shared<CDiscReader::CRead>(); // nothing left to read
    job->bClaimed = true;
    job->bDone = true;
    MakeRoomForFull(job->path);
    m_full.push_back(std::move(job));
}

CPicture* CPictureDecoder::StandInOf(const std::string& path, const CPicture& rollPicture) {
    AssertUiThread("the picture decoder's lists");
    const auto it = FindFull(path, rollPicture);
    if (it == m_full.end() || (*it)->standIn == nullptr) {
        return nullptr;
    }
    Job& standIn = *(*it)->standIn;
    std::lock_guard guard(standIn.lock);
    // Once done, the worker no longer touches the picture.
    return standIn.bDone && standIn.picture.m_bLoaded ? &standIn.picture : nullptr;
}

void CPictureDecoder::KeepFull(const std::vector<std::string>& paths) {
    AssertUiThread("the picture decoder's lists");
    auto dropped = std::remove_if(m_full.begin(), m_full.end(), [&](const auto& job) {
        if (std::find(paths.begin(), paths.end(), job->path) != paths.end()) {
            return false;
        }
        Drop(*job);
        return true;
    });
    m_full.erase(dropped, m_full.end());
}

std::vector<std::shared_ptr<CPictureDecoder::Job>>::const_iterator
CPictureDecoder::FindFull(const std::string& path, const CPicture& state) const {
    return std::find_if(m_full.begin(), m_full.end(),
                        [&](const auto& job) { return Holds(*job, path, state); });
}

bool CPictureDecoder::HasFull(const std::string& path, const CPicture& rollPicture) const {
    AssertUiThread("the picture decoder's lists");
    return FindFull(path, rollPicture) != m_full.end();
}

std::vector<std::uint8_t> CPictureDecoder::FullHead(const std::string& path,
                                                    const CPicture& rollPicture,
                                                    std::size_t count) const {
    AssertUiThread("the picture decoder's lists");
    const auto it = FindFull(path, rollPicture);
    if (it == m_full.end()) {
        return {};
    }
    (*it)->read->Raise(ReadPriority::Shown);
    return (*it)->read->Head(count);
}

bool CPictureDecoder::FullReady(const std::string& path, const CPicture& rollPicture) const {
    AssertUiThread("the picture decoder's lists");
    return std::any_of(m_full.begin(), m_full.end(), [&](const auto& job) {
        std::lock_guard guard(job->lock);
        return job->bDone && !job->bNoRoom && Matches(*job, path, rollPicture);
    });
}

bool CPictureDecoder::TakeFull(const std::string& path, const CPicture& rollPicture,
                               CPicture& view) {
    AssertUiThread("the picture decoder's lists");
    const auto found = FindFull(path, rollPicture);
    if (found == m_full.end()) {
        return false;
    }
    const auto it = m_full.begin() + (found - m_full.cbegin());
    std::shared_ptr<Job> job = std::move(*it);
    m_full.erase(it);
    Finish(*job, false);
    {
        std::lock_guard guard(job->lock);
        if (job->bNoRoom) {
            return false; // given up while this call waited: the caller decodes it
        }
    }
    view.TakeImage(job->picture);
    return true;
}

void CPictureDecoder::DropFull() {
    AssertUiThread("the picture decoder's lists");
    KeepFull({});
}

bool CPictureDecoder::DropFullOf(const std::string& path, bool onlyUnstarted) {
    AssertUiThread("the picture decoder's lists");
    auto it = std::find_if(m_full.begin(), m_full.end(), [&](const auto& job) {
        if (job->path != path) {
            return false;
        }
        std::lock_guard guard(job->lock);
        return !onlyUnstarted || !job->bClaimed;
    });
    if (it == m_full.end()) {
        return false;
    }
    Drop(**it);
    m_full.erase(it);
    return true;
}

void CPictureDecoder::Shutdown() {
    AssertUiThread("the picture decoder's lists");
    AbandonThumbnails();
    DropFull();
    m_pool.WaitForDone();
}

void CPictureDecoder::WaitForWorkers() {
    m_pool.WaitForDone();
}

bool CPictureDecoder::Busy() const {
    return !m_pool.Idle();
}

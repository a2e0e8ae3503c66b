// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decodes ahead on worker threads: the thumbnails of the grid on every core, and full-size
// copies of the enlarged picture's neighbours. Each worker loads a picture object of its own; the
// user-interface thread takes the result over, so no worker touches the main window's pictures.
// The files are read by their medium's reader (platform/DiscReader.h), one at a time: the picture
// shown first, then the thumbnails in roll order, then the pictures decoded ahead. Dropping a
// decode drops its file's read. The lists of decodes are the user-interface thread's: each
// operation on them checks the thread (platform/UiThread.h).

#include "imaging/Picture.h"
#include "platform/DiscReader.h"
#include "platform/WorkerPool.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The fraction of its size (2, 4 or 8; 1: none) at which a picture of `full` pixels is worth
// decoding first when it is shown fitted into `fitted` device pixels of a view of `view` device
// pixels: the smallest decode that still covers the rectangle, for a picture at least twice the
// view's size each way.
int StandInScale(SIZE full, SIZE view, SIZE fitted);

// The start files' `wanted`: their decode ends as soon as the user presses Escape, which then
// reaches its window as ever (the splash closes, the main window's exit follows the first
// thumbnail).
bool NoEscapeWaiting();

class CPictureDecoder {
public:
    CPictureDecoder();
    // Abandons every decode and waits for the workers.
    ~CPictureDecoder();
    CPictureDecoder(const CPictureDecoder&) = delete;
    CPictureDecoder& operator=(const CPictureDecoder&) = delete;

    // The display the decodes are for; a palette block makes 8-bit pictures.
    void SetDisplay(bool trueColor, const LOGPALETTE256* palette);

    // Decodes `picture`'s file here and now, at full or the smallest size; its medium's reader
    // reads the file before the thumbnails (full size: before everything) still queued there.
    // `asked`: the read of that file asked for earlier, whose bytes the decode takes.
    // With `wanted` (a file the start shows: the splash, the logo), the file is decoded only from
    // the bytes its reader read within the reader's bound, never read by the decode itself, and
    // on a worker: `wanted` is called here while it runs, and the decode is abandoned (the
    // picture fails) once it returns false.
    static bool LoadNow(CPicture& picture, bool fullSize, bool trueColor,
                        const LOGPALETTE256* palette,
                        std::shared_ptr<CDiscReader::CRead> asked = {},
                        const std::function<bool()>& wanted = {});

    // Starts the smallest-size decodes of pictures [0, count) that hold no image, in order. A
    // decode already under way for the same file and turn is kept; any other is abandoned.
    void StartThumbnails(const std::vector<CPicture>& pictures, int count);
    // Hands thumbnail i's decode over to `picture`, waiting for its end (or running it here when
    // no worker has started it). False when none was started for this file and turn.
    bool TakeThumbnail(int i, CPicture& picture);
    // Decodes not started yet are dropped; those running end into buffers that nobody takes.
    void AbandonThumbnails();

    // Full-size copies (at most two): decodes `path` with the view state of `rollPicture`, as
    // the enlarged copy is prepared. `notify` runs on the user-interface thread when it ends.
    // A copy decoded `ahead` of need is given up when it does not fit the decode budget beside
    // the running decodes; it is then no longer held. Its decode waits behind every other one
    // queued, so that thumbnails never queue behind it.
    // With `standInScale` 2, 4 or 8, a stand-in at that fraction of the size is decoded first
    // from the same bytes, read once for both (beside a copy already under way too); `notify`
    // runs at its end as well.
    void StartFull(const std::string& path, const CPicture& rollPicture, bool ahead,
                   std::function<void()> notify = {}, int standInScale = 1);
    // The stand-in decoded beside the copy of `path` for the picture's present state, once it has
    // ended; null before, without one, or when it failed. It stays the decoder's, to draw until
    // the copy is taken or dropped.
    CPicture* StandInOf(const std::string& path, const CPicture& rollPicture);
    // Holds `decoded`'s image side (taken over) as the copy of its file decoded with this turn
    // and transform, as if decoded ahead: the picture the enlarged view has just left, which is
    // then shown again without its file being read a second time.
    void KeepDecoded(CPicture& decoded, std::int32_t rotation, const std::string& transform);
    // Keeps only the copies of these paths (empty: none).
    void KeepFull(const std::vector<std::string>& paths);
    // True when a copy of `path` for the picture's present state is held or being decoded.
    bool HasFull(const std::string& path, const CPicture& rollPicture) const;
    // The first `count` bytes of `path` as read for that copy (the file's header, with no seek
    // of its own on a disc); the read goes before every other one. Empty when there is no copy or
    // its bytes cannot be had so.
    std::vector<std::uint8_t> FullHead(const std::string& path, const CPicture& rollPicture,
                                       std::size_t count) const;
    // True when that copy has been decoded.
    bool FullReady(const std::string& path, const CPicture& rollPicture) const;
    // Hands the copy of `path` over to `view` (waiting for its decode); false when there is none
    // for the picture's present state. The copy is no longer held.
    bool TakeFull(const std::string& path, const CPicture& rollPicture, CPicture& view);
    void DropFull();
    // Drops the copy of `path`; with `onlyUnstarted`, only when its decode has not begun. True
    // when a copy was dropped.
    bool DropFullOf(const std::string& path, bool onlyUnstarted = false);

    // Abandons everything and waits until no worker runs.
    void Shutdown();
    // Waits until every decode started has ended (benchmarks and tests).
    void WaitForWorkers();
    // True while a decode is queued or running.
    bool Busy() const;

    struct Job;

private:
    struct SharedRead;
    // `scale` > 1: a stand-in at that fraction of the size, reading the file through `shared`.
    std::shared_ptr<Job> Start(const CPicture& source, const std::string& path, bool fullSize,
                               bool ahead, std::function<void()> notify, int scale = 1,
                               std::shared_ptr<SharedRead> shared = {});
    static bool Matches(const Job& job, const std::string& path, const CPicture& state);
    // Matches, and was not given up for want of room.
    static bool Holds(Job& job, const std::string& path, const CPicture& state);
    // The full-size copy that holds `path` in `state`, or m_full's end.
    std::vector<std::shared_ptr<Job>>::const_iterator FindFull(const std::string& path,
                                                               const CPicture& state) const;
    // Lets go of any copy of `path`, and of the oldest copies beyond one, so that one more fits.
    void MakeRoomForFull(const std::string& path);
    // Runs the job here when no worker has started it, or waits for its end; bKeepPainted keeps
    // the windows painted while it waits.
    static void Finish(Job& job, bool bKeepPainted);
    // A job not started yet never will be; a running one ends into its own buffer, and one
    // waiting for room on the budget stops waiting.
    static void Drop(Job& job);

    bool m_bTrueColor = true;
    std::unique_ptr<LOGPALETTE256> m_pPalette;
    std::vector<std::shared_ptr<Job>> m_thumbnails;
    std::vector<std::shared_ptr<Job>> m_full;
    CWorkerPool m_pool;
};

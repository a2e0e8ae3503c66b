// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Worker threads for work that touches no window (decoding), and the way back from them to the
// user-interface thread.

#include <functional>
#include <memory>

// A pool of as many threads as the machine has cores (or `threads`, when above 0), made on the
// user-interface thread. Jobs start in the order they were given, as threads become free; a job
// started `behind` waits until no other job is queued. The destructor waits for every job started
// and drops the calls not yet run.
class CWorkerPool {
public:
    explicit CWorkerPool(int threads = 0);
    ~CWorkerPool();
    CWorkerPool(const CWorkerPool&) = delete;
    CWorkerPool& operator=(const CWorkerPool&) = delete;

    void Start(std::function<void()> job, bool behind = false);
    // Waits until no job is queued or running.
    void WaitForDone();
    // No job queued or running.
    bool Idle() const;
    int ThreadCount() const;

    // Runs `call` on the user-interface thread when its event loop next runs; callable from any
    // thread, typically at the end of a job.
    void PostBack(std::function<void()> call);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

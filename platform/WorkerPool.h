#pragma once

// Worker threads for work that touches no window (decoding), and the way back from them to the
// user-interface thread.

#include <functional>
#include <memory>

// A pool of as many threads as the machine has cores. Jobs run in the order they were started,
// as threads become free. The destructor waits for every job started.
class CWorkerPool {
public:
    CWorkerPool();
    ~CWorkerPool();
    CWorkerPool(const CWorkerPool&) = delete;
    CWorkerPool& operator=(const CWorkerPool&) = delete;

    void Start(std::function<void()> job);
    // Waits until no job is queued or running.
    void WaitForDone();
    int ThreadCount() const;
    // No job queued or running.
    bool Idle() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Runs `call` on the user-interface thread when its event loop next runs; callable from any
// thread. Dropped when there is no application.
void PostToUserInterface(std::function<void()> call);

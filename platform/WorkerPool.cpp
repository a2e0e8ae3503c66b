// SPDX-License-Identifier: GPL-3.0-or-later
// The worker pool over Qt's thread pool, and calls handed back to the user-interface thread.
// Jobs and calls cross threads only through queues under a standard mutex, so that the thread
// checker sees every hand-over.

#include "platform/WorkerPool.h"

#include <QMetaObject>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

namespace {

// Guards every pool's queues; the runnables below are made and read under it.
std::mutex g_lock;

} // namespace

struct CWorkerPool::Impl {
    QThreadPool pool;
    std::deque<std::function<void()>> jobs;
    // Taken only when `jobs` is empty.
    std::deque<std::function<void()>> behind;
    std::vector<std::function<void()>> calls;
    // Started from any thread by name; fires on the user-interface thread.
    QTimer wake;

    void RunCalls() {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard guard(g_lock);
            due.swap(calls);
        }
        for (auto& call : due) {
            call();
        }
    }
};

namespace {

// Runs the oldest job of its pool; carries nothing the worker reads before taking the lock.
class CJobRunnable : public QRunnable {
public:
    explicit CJobRunnable(CWorkerPool::Impl* impl) : m_impl(impl) {}
    void run() override {
        std::function<void()> job;
        {
            std::lock_guard guard(g_lock);
            // One runnable per job: whichever starts first takes the oldest job in front.
            auto& queue = m_impl->jobs.empty() ? m_impl->behind : m_impl->jobs;
            if (queue.empty()) {
                return;
            }
            job = std::move(queue.front());
            queue.pop_front();
        }
        job();
        // Whatever the job left behind is released while the lock orders it before the waiter.
        job = nullptr;
        std::lock_guard guard(g_lock);
    }

private:
    CWorkerPool::Impl* m_impl;
};

} // namespace

CWorkerPool::CWorkerPool(int threads) : m_impl(std::make_unique<Impl>()) {
    m_impl->pool.setMaxThreadCount(threads > 0 ? threads
                                               : std::max(1, QThread::idealThreadCount()));
    // Idle threads stay a while: the first grid and the neighbours come in bursts.
    m_impl->pool.setExpiryTimeout(30000);
    m_impl->wake.setSingleShot(true);
    m_impl->wake.setInterval(0);
    Impl* impl = m_impl.get();
    QObject::connect(&m_impl->wake, &QTimer::timeout, [impl] { impl->RunCalls(); });
}

CWorkerPool::~CWorkerPool() {
    {
        std::lock_guard guard(g_lock);
        m_impl->jobs.clear();
        m_impl->behind.clear();
    }
    WaitForDone();
}

void CWorkerPool::Start(std::function<void()> job, bool behind) {
    CJobRunnable* runnable = nullptr;
    {
        std::lock_guard guard(g_lock);
        (behind ? m_impl->behind : m_impl->jobs).push_back(std::move(job));
        runnable = new CJobRunnable(m_impl.get()); // the pool deletes it after its run
    }
    m_impl->pool.start(runnable);
}

void CWorkerPool::WaitForDone() {
    m_impl->pool.waitForDone();
    std::lock_guard guard(g_lock); // orders the jobs' last writes before the caller
}

bool CWorkerPool::Idle() const {
    const bool idle = m_impl->pool.activeThreadCount() == 0;
    std::lock_guard guard(g_lock);
    return idle && m_impl->jobs.empty() && m_impl->behind.empty();
}

int CWorkerPool::ThreadCount() const {
    return m_impl->pool.maxThreadCount();
}

void CWorkerPool::PostBack(std::function<void()> call) {
    {
        std::lock_guard guard(g_lock);
        m_impl->calls.push_back(std::move(call));
    }
    QMetaObject::invokeMethod(&m_impl->wake, "start", Qt::QueuedConnection);
}

// The worker pool over Qt's thread pool, and calls handed to the user-interface thread.

#include "platform/WorkerPool.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

struct CWorkerPool::Impl {
    QThreadPool pool;
};

CWorkerPool::CWorkerPool() : m_impl(std::make_unique<Impl>()) {
    m_impl->pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    // Idle threads stay a while: the first grid and the neighbours come in bursts.
    m_impl->pool.setExpiryTimeout(30000);
}

CWorkerPool::~CWorkerPool() {
    m_impl->pool.clear();
    m_impl->pool.waitForDone();
}

void CWorkerPool::Start(std::function<void()> job) {
    m_impl->pool.start(std::move(job));
}

void CWorkerPool::WaitForDone() {
    m_impl->pool.waitForDone();
}

int CWorkerPool::ThreadCount() const {
    return m_impl->pool.maxThreadCount();
}

bool CWorkerPool::Idle() const {
    return m_impl->pool.activeThreadCount() == 0;
}

void PostToUserInterface(std::function<void()> call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return;
    }
    QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
}

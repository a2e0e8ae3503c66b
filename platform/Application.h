#pragma once

#include <memory>

// Holds the window system up for a test run or a tool that draws without showing a window.
// Headless (offscreen) unless QT_QPA_PLATFORM says otherwise.
class CPlatformSession {
public:
    CPlatformSession(int& argc, char** argv);
    ~CPlatformSession();
    CPlatformSession(const CPlatformSession&) = delete;
    CPlatformSession& operator=(const CPlatformSession&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop session: Qt's application object, and the name the desktop knows the program by.
#include "platform/Application.h"

#include <QApplication>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <optional>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/MessageBox.h"

#include "platform/Translation.h"

struct CPlatformSession::Impl {
    Impl(int& argc, char** argv) {
        if (QCoreApplication::instance() == nullptr) {
            app.emplace(argc, argv);
        }
        InstallLoadedTranslations();
    }
    ~Impl() {
        // Windows closed at the end still wait for their deferred deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::optional<QApplication> app;
};

CPlatformSession::CPlatformSession(int& argc, char** argv, bool headless) {
    if (headless) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    m_impl = std::make_unique<Impl>(argc, argv);
}

CPlatformSession::~CPlatformSession() = default;

void SetDesktopFileName(const std::string& id) {
    QGuiApplication::setDesktopFileName(QString::fromStdString(id));
}

bool DisplayNamed() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : std::string();
}

// A stream socket that connects and is closed at once: whoever listens there answers.
bool Connects(int family, const sockaddr* address, socklen_t length) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool connected = ::connect(fd, address, length) == 0;
    ::close(fd);
    return connected;
}

// A local socket by its path, or in the abstract namespace (Linux) when `abstract`.
bool LocalSocketAnswers(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.empty() || offset + path.size() + 1 > sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // A path counts its closing zero, an abstract name its leading one: one byte either way.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
}

bool TcpAnswers(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return false;
    }
    bool answered = false;
    for (const addrinfo* a = found; a != nullptr && !answered; a = a->ai_next) {
        answered = Connects(a->ai_family, a->ai_addr, a->ai_addrlen);
    }
    ::freeaddrinfo(found);
    return answered;
}

// DISPLAY is [host][/unix]:number[.screen]: a local server listens on its socket (the abstract one
// first, as the X library tries), a remote one on TCP port 6000 + number.
bool XServerAnswers() {
    const std::string display = Env("DISPLAY");
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    const std::string host = display.substr(0, colon);
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
        number.size() > 5) {
        return false;
    }
    if (!host.empty() && host.front() == '/') {
        return LocalSocketAnswers(host, false) || LocalSocketAnswers(display, false);
    }
    if (host.empty() || host == "unix" || std::string_view(host).ends_with("/unix")) {
        const std::string path = "/tmp/.X11-unix/X" + number;
        return LocalSocketAnswers(path, true) || LocalSocketAnswers(path, false);
    }
    return TcpAnswers(host, 6000 + std::stoi(number));
}

// The compositor's socket: WAYLAND_DISPLAY (by default "wayland-0") in XDG_RUNTIME_DIR, or a path
// of its own; a socket handed over in WAYLAND_SOCKET is taken as answering.
bool CompositorAnswers() {
    if (!Env("WAYLAND_SOCKET").empty()) {
        return true;
    }
    std::string name = Env("WAYLAND_DISPLAY");
    if (name.empty()) {
        name = "wayland-0";
    }
    if (name.front() == '/') {
        return LocalSocketAnswers(name, false);
    }
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    return !runtime.empty() && LocalSocketAnswers(runtime + "/" + name, false);
}

// A platform without a display server (offscreen, a frame buffer) is not checked.
bool PlatformAnswers(const std::string& name) {
    if (name == "xcb") {
        return XServerAnswers();
    }
    if (name.rfind("wayland", 0) == 0) {
        return CompositorAnswers();
    }
    return !name.empty();
}

} // namespace

bool DisplayAnswers() {
    const std::string platforms = Env("QT_QPA_PLATFORM");
    if (platforms.empty()) {
        return (!Env("DISPLAY").empty() && XServerAnswers()) ||
               (!Env("WAYLAND_DISPLAY").empty() && CompositorAnswers());
    }
    // "wayland;xcb" lets Qt try each in turn; "name:options" carries options.
    std::size_t start = 0;
    while (start <= platforms.size()) {
        std::size_t end = platforms.find(';', start);
        if (end == std::string::npos) {
            end = platforms.size();
        }
        const std::string entry = platforms.substr(start, end - start);
        if (PlatformAnswers(entry.substr(0, entry.find(':')))) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

void ShowStartError(const std::string& program, const std::string& text) {
    std::string path = program;
    int argc = 1;
    char* argv[] = {path.data(), nullptr};
    CPlatformSession session(argc, argv, false);
    PlatformMessageBox(text, MbIcon::Stop, MbButtons::Ok);
}

// The platform layer on POSIX systems.
#include <cerrno>
#include <csignal>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "platform.hpp"

namespace platform {

WriteResult write_line(std::string_view line) noexcept {
    const ssize_t written = ::write(STDOUT_FILENO, line.data(), line.size());
    if (written < 0) {
        return {0, std::error_code(errno, std::system_category())};
    }
    return {static_cast<std::size_t>(written), {}};
}

void end_with_failure(std::string_view line) noexcept {
    static_cast<void>(::write(STDERR_FILENO, line.data(), line.size()));
    ::_exit(1);
}

} // namespace platform

namespace {

// An interrupt ends the run at once, before anything more is written.
extern "C" void on_interrupt(int /*signal*/) { ::_exit(2); }

void install(int signal, void (*handler)(int), std::string_view what) noexcept {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    if (::sigaction(signal, &action, nullptr) != 0) {
        platform::fail(what);
    }
}

} // namespace

int main() {
    install(SIGINT, on_interrupt, "cannot install the interrupt handler");
    // A reader that has gone away makes a failed write, not a dead process.
    install(SIGPIPE, SIG_IGN, "cannot ignore broken pipes");
    str::main();
    ::_exit(0);
}

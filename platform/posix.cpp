// The platform layer on POSIX systems.
#include <array>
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

void fail(std::string_view what) noexcept {
    // Composed on the stack: this may run when nothing more can be had.
    std::array<char, 256> message{};
    std::size_t size = 0;
    for (const std::string_view part : {std::string_view("str: "), what}) {
        size += part.copy(message.data() + size, message.size() - 1 - size);
    }
    // The line ends even when what failed is too long to tell in full.
    size += std::string_view("\n").copy(message.data() + size, 1);
    static_cast<void>(::write(STDERR_FILENO, message.data(), size));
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

// The platform layer on POSIX systems.
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include <sys/uio.h>
#include <unistd.h>

#include "platform.hpp"

namespace {

// writev takes its pieces as non-const; it only reads them.
iovec piece(std::string_view text) noexcept {
    return {const_cast<char*>(text.data()), text.size()}; // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

// A failure of the platform itself: one line on standard error naming what
// failed, and status 1. It needs no memory and cannot die of SIGPIPE, which
// is ignored before anything here can fail.
[[noreturn]] void fail(std::string_view what) noexcept {
    const std::array<iovec, 3> line = {piece("str: "), piece(what), piece("\n")};
    static_cast<void>(::writev(STDERR_FILENO, line.data(), line.size()));
    ::_exit(1);
}

// A reader that has gone makes a failed write, not a dead process.
void ignore_broken_pipes() noexcept {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGPIPE, &action, nullptr) != 0) {
        fail("cannot ignore broken pipes");
    }
}

extern "C" void on_interrupt(int /*signal*/) { ::_exit(2); }

// SIGINT ends the run at once, before anything more is written, unless the
// parent chose otherwise: a SIGINT it ignores stays ignored, and one it
// blocks stays blocked, since the signal mask is left as it came.
void end_the_run_on_interrupt() noexcept {
    struct sigaction current {};
    if (::sigaction(SIGINT, nullptr, &current) != 0) {
        fail("cannot read how interrupts are handled");
    }
    if (current.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGINT, &action, nullptr) != 0) {
        fail("cannot install the interrupt handler");
    }
}

} // namespace

namespace platform {

WriteResult print_line(std::initializer_list<std::string_view> texts) noexcept {
    // Each text and the byte after it (a space, or the closing line feed) are
    // pieces of their own, gathered by writev: nothing is composed or copied,
    // whatever the length. writev takes at most IOV_MAX pieces.
    constexpr std::size_t most_texts = IOV_MAX / 2;
    if (texts.size() > most_texts) {
        fail("too many texts for one line");
    }
    std::array<iovec, 2 * most_texts> pieces; // NOLINT(*-member-init): only the used part is filled and read
    iovec* end = pieces.data();
    for (const std::string_view text : texts) {
        *end++ = piece(text);
        *end++ = piece(" ");
    }
    if (end == pieces.data()) {
        ++end;
    }
    *(end - 1) = piece("\n");

    const ssize_t written = ::writev(STDOUT_FILENO, pieces.data(), static_cast<int>(end - pieces.data()));
    if (written < 0) {
        return {0, errno};
    }
    return {static_cast<std::size_t>(written), 0};
}

} // namespace platform

int main() {
    ignore_broken_pipes();
    end_the_run_on_interrupt();
    str::main();
    ::_exit(0);
}

// Plainly wrong versions of the program, one per fault the end-to-end tests
// must catch; STR_FAULT names the fault. Built on the real platform layer, so
// only the fault differs from the shipped program.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "platform/platform.hpp"

namespace {

using namespace std::string_view_literals;

// Bytes to standard output as they are, past the line printer.
void write_raw(std::string_view bytes) {
#ifdef _WIN32
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
#else
    static_cast<void>(::write(STDOUT_FILENO, bytes.data(), bytes.size()));
#endif
}

#ifndef _WIN32
extern "C" void end_with_two(int /*signal*/) { ::_exit(2); }

void catch_with_two(int signal) {
    struct sigaction action {};
    action.sa_handler = end_with_two;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}
#endif

} // namespace

namespace str {

void main() {
    const char* chosen = std::getenv("STR_FAULT");
    const std::string_view fault = chosen == nullptr ? ""sv : chosen;
    const std::string_view first = "a\xC4\x9F\xC4\xB1r"sv;
    const std::string_view last = "d\xC3\xB6y\xC3\xBC\xC5\x9F"sv;
    const std::string_view line = "a\xC4\x9F\xC4\xB1r d\xC3\xB6y\xC3\xBC\xC5\x9F\n"sv;

    if (fault == "wrong-byte") {
        static_cast<void>(platform::print_line({"agir"sv, last}));
    } else if (fault == "no-newline") {
        write_raw(line.substr(0, line.size() - 1));
    } else if (fault == "crlf") {
        static_cast<void>(platform::print_line({first, "d\xC3\xB6y\xC3\xBC\xC5\x9F\r"sv}));
    } else if (fault == "two-writes") {
        write_raw(first);
        write_raw(line.substr(first.size()));
    } else if (fault == "reads-stdin") {
        static_cast<void>(std::getchar());
        static_cast<void>(platform::print_line({first, last}));
    } else if (fault == "loud-failure") {
        if (platform::print_line({first, last}).error != 0) {
            std::fputs("str: cannot write\n", stderr);
            std::exit(1);
        }
    } else if (fault == "stdio-bytes") {
        // The bytes through C's stdio, past the console's own text interface.
        std::fputs(line.data(), stdout);
        std::fflush(stdout);
    } else if (fault == "console-bytes") {
        // The UTF-8 bytes written to the console as they are.
        write_raw(line);
#ifndef _WIN32
    } else if (fault == "ignores-interrupt") {
        std::signal(SIGINT, SIG_IGN);
        static_cast<void>(platform::print_line({first, last}));
    } else if (fault == "dies-of-sigpipe") {
        std::signal(SIGPIPE, SIG_DFL);
        static_cast<void>(platform::print_line({first, last}));
    } else if (fault == "catches-other-signals") {
        for (const int signal : {SIGHUP, SIGTERM, SIGQUIT}) {
            catch_with_two(signal);
        }
        static_cast<void>(platform::print_line({first, last}));
    } else if (fault == "overrides-parent-choice") {
        // Takes SIGINT back from a parent that blocked or ignored it.
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
        catch_with_two(SIGINT);
        static_cast<void>(platform::print_line({first, last}));
#endif
    } else {
        std::fputs("faulty: unknown STR_FAULT\n", stderr);
        std::exit(3);
    }
}

} // namespace str

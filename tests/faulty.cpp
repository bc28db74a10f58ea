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
#endif

#include "platform/platform.hpp"

namespace str {

void main() {
    using namespace std::string_view_literals;
    const char* chosen = std::getenv("STR_FAULT");
    const std::string_view fault = chosen == nullptr ? ""sv : chosen;
    const std::string_view first = "a\xC4\x9F\xC4\xB1r"sv;
    const std::string_view last = "d\xC3\xB6y\xC3\xBC\xC5\x9F"sv;

    if (fault == "wrong-byte") {
        static_cast<void>(platform::print_line({"agir"sv, last}));
    } else if (fault == "no-newline") {
        static_cast<void>(platform::write_line("a\xC4\x9F\xC4\xB1r d\xC3\xB6y\xC3\xBC\xC5\x9F"sv));
    } else if (fault == "crlf") {
        static_cast<void>(platform::write_line("a\xC4\x9F\xC4\xB1r d\xC3\xB6y\xC3\xBC\xC5\x9F\r\n"sv));
    } else if (fault == "two-writes") {
        static_cast<void>(platform::write_line(first));
        static_cast<void>(platform::write_line(" d\xC3\xB6y\xC3\xBC\xC5\x9F\n"sv));
    } else if (fault == "reads-stdin") {
        static_cast<void>(std::getchar());
        static_cast<void>(platform::print_line({first, last}));
    } else if (fault == "loud-failure") {
        if (platform::print_line({first, last}).error) {
            std::fputs("str: cannot write\n", stderr);
            std::exit(1);
        }
    } else if (fault == "stdio-bytes") {
        // The bytes through C's stdio, past the console's own text interface.
        std::fputs("a\xC4\x9F\xC4\xB1r d\xC3\xB6y\xC3\xBC\xC5\x9F\n", stdout);
        std::fflush(stdout);
#ifdef _WIN32
    } else if (fault == "console-bytes") {
        // The UTF-8 bytes written to the console as they are.
        constexpr std::string_view line = "a\xC4\x9F\xC4\xB1r d\xC3\xB6y\xC3\xBC\xC5\x9F\n"sv;
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
#endif
    } else if (fault == "ignores-interrupt") {
        std::signal(SIGINT, SIG_IGN);
        static_cast<void>(platform::print_line({first, last}));
#ifdef SIGPIPE
    } else if (fault == "dies-of-sigpipe") {
        std::signal(SIGPIPE, SIG_DFL);
        static_cast<void>(platform::print_line({first, last}));
#endif
    } else {
        std::fputs("faulty: unknown STR_FAULT\n", stderr);
        std::exit(3);
    }
}

} // namespace str

// The platform layer on Windows.
#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX // libstdc++ has defined it already
#define NOMINMAX
#endif
#include <windows.h>

#include "platform.hpp"

namespace {

std::error_code last_error() noexcept { return {static_cast<int>(GetLastError()), std::system_category()}; }

// A console takes text, not bytes: the line goes to it as UTF-16 in one call.
platform::WriteResult write_console(HANDLE console, std::string_view line) noexcept {
    if (line.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        platform::fail("the console line is too long to hold");
    }
    const int size = static_cast<int>(line.size());

    // Text never takes more UTF-16 units than it takes UTF-8 bytes, so the
    // line's size is room enough. Lines of everyday length stay on
    // the stack (zeroed: the compiler cannot see the conversion fill it).
    std::array<wchar_t, 256> small{};
    std::unique_ptr<wchar_t[]> large; // NOLINT(*-avoid-c-arrays): its size is known only now
    wchar_t* text = small.data();
    if (line.size() > small.size()) {
        large.reset(new (std::nothrow) wchar_t[line.size()]);
        if (!large) {
            platform::fail("out of memory for the console line");
        }
        text = large.get();
    }

    // Flags 0: a malformed sequence shows as U+FFFD rather than failing.
    const int units = size == 0 ? 0 : MultiByteToWideChar(CP_UTF8, 0, line.data(), size, text, size);
    if (units == 0 && size != 0) {
        return {0, last_error()};
    }

    DWORD written = 0;
    if (WriteConsoleW(console, text, static_cast<DWORD>(units), &written, nullptr) == FALSE) {
        return {0, last_error()};
    }
    if (written >= static_cast<DWORD>(units)) {
        return {line.size(), {}};
    }
    // Part of the line went out: count it in the UTF-8 bytes it came from.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(written), nullptr, 0, nullptr, nullptr);
    return {std::min(line.size(), static_cast<std::size_t>(bytes)), {}};
}

} // namespace

namespace platform {

WriteResult write_line(std::string_view line) noexcept {
    auto* const output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr) {
        // No standard output at all; GetStdHandle leaves no error for this.
        return {0, std::error_code(ERROR_INVALID_HANDLE, std::system_category())};
    }
    if (output == INVALID_HANDLE_VALUE) {
        return {0, last_error()};
    }

    DWORD mode = 0;
    if (GetConsoleMode(output, &mode) != FALSE) {
        return write_console(output, line);
    }

    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min(line.size(), std::size_t{MAXDWORD}));
    if (WriteFile(output, line.data(), size, &written, nullptr) == FALSE) {
        return {0, last_error()};
    }
    return {written, {}};
}

void end_with_failure(std::string_view line) noexcept {
    DWORD written = 0;
    static_cast<void>(
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr));
    ExitProcess(1);
}

} // namespace platform

namespace {

// An interrupt ends the run at once, before anything more is written. Every
// other event (closing the console, logging off, shutting down) is left to
// the system.
BOOL WINAPI on_console_event(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        ExitProcess(2);
    }
    return FALSE;
}

} // namespace

int main() {
    if (SetConsoleCtrlHandler(on_console_event, TRUE) == FALSE) {
        platform::fail("cannot install the console control handler");
    }
    str::main();
    ExitProcess(0);
}

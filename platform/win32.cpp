// The platform layer on Windows.
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX // libstdc++ has defined it already
#define NOMINMAX
#endif
#include <windows.h>

#include "platform.hpp"

namespace {

// A failure of the platform itself: one line on standard error naming what
// failed, and status 1. The line is composed on the stack, since this may
// run when no memory can be had, and cut short if it does not fit.
[[noreturn]] void fail(std::string_view what) noexcept {
    std::array<char, 256> line{};
    constexpr std::string_view prefix = "str: ";
    char* end = std::copy(prefix.begin(), prefix.end(), line.data());
    end = std::copy_n(what.begin(), std::min(what.size(), line.size() - prefix.size() - 1), end);
    *end++ = '\n';
    DWORD written = 0;
    static_cast<void>(WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(end - line.data()),
                                &written, nullptr));
    ExitProcess(1);
}

// Room for COUNT items: on the stack when they fit, else from the process
// heap, which is there without any run time of the language's own.
template <typename Item, std::size_t on_stack> class Room {
public:
    explicit Room(std::size_t count) noexcept {
        if (count > on_stack) {
            heap_ = static_cast<Item*>(HeapAlloc(GetProcessHeap(), 0, count * sizeof(Item)));
            if (heap_ == nullptr) {
                fail("out of memory for the output line");
            }
        }
    }
    ~Room() {
        if (heap_ != nullptr) {
            HeapFree(GetProcessHeap(), 0, heap_);
        }
    }
    Room(const Room&) = delete;
    Room(Room&&) = delete;
    Room& operator=(const Room&) = delete;
    Room& operator=(Room&&) = delete;

    Item* data() noexcept { return heap_ != nullptr ? heap_ : stack_.data(); }

private:
    std::array<Item, on_stack> stack_; // NOLINT(*-member-init): filled before it is read
    Item* heap_ = nullptr;
};

int last_error() noexcept { return static_cast<int>(GetLastError()); }

// GetConsoleMode succeeds on a console handle only; on a file or a pipe it
// fails.
bool is_console(HANDLE handle) noexcept {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != FALSE;
}

// A console takes text, not bytes: the line goes to it as UTF-16 through the
// console's wide-character write, so that its letters show whatever the
// console's code page. A console takes a write whole or not at all; a short
// count is reported as a failed write.
platform::WriteResult write_to_console(HANDLE console, std::string_view line) noexcept {
    if (line.size() > static_cast<std::size_t>(INT_MAX)) {
        fail("the line is too long for the console");
    }
    const int size = static_cast<int>(line.size());
    // UTF-16 never takes more units than UTF-8 takes bytes. Flags 0: a
    // malformed sequence shows as U+FFFD rather than failing.
    Room<wchar_t, 256> text(line.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, line.data(), size, text.data(), size);
    if (units == 0) {
        return {0, last_error()};
    }
    DWORD written = 0;
    if (WriteConsoleW(console, text.data(), static_cast<DWORD>(units), &written, nullptr) == FALSE) {
        return {0, last_error()};
    }
    if (written != static_cast<DWORD>(units)) {
        return {0, ERROR_WRITE_FAULT};
    }
    return {line.size(), 0};
}

platform::WriteResult write_to(HANDLE output, std::string_view line) noexcept {
    if (output == nullptr) {
        // No standard output at all; GetStdHandle leaves no error for this.
        return {0, ERROR_INVALID_HANDLE};
    }
    if (output == INVALID_HANDLE_VALUE) {
        return {0, last_error()};
    }
    if (is_console(output)) {
        return write_to_console(output, line);
    }
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(line.size(), MAXDWORD));
    if (WriteFile(output, line.data(), size, &written, nullptr) == FALSE) {
        return {0, last_error()};
    }
    return {written, 0};
}

// Only an interrupt or a break (Ctrl-C, Ctrl-Break) ends the run.
bool ends_the_run(DWORD event) noexcept { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

// Windows calls the console's handlers, newest first, on a thread of its
// own; FALSE passes the event on, down to the system's default handling. A
// parent's choice to ignore Ctrl-C is kept by the system: the event then
// never comes here.
BOOL WINAPI on_console_event(DWORD event) {
    if (ends_the_run(event)) {
        ExitProcess(2);
    }
    return FALSE;
}

} // namespace

namespace platform {

WriteResult print_line(std::initializer_list<std::string_view> texts) noexcept {
    std::size_t size = texts.size() == 0 ? 1 : texts.size(); // the separators and the line feed
    for (const std::string_view text : texts) {
        if (text.size() > SIZE_MAX - size) {
            fail("the output line is too long to hold");
        }
        size += text.size();
    }
    // The console and WriteFile each take the line in one call, so it is
    // composed first.
    Room<char, 256> line(size);
    char* end = line.data();
    for (const std::string_view text : texts) {
        end = std::copy(text.begin(), text.end(), end);
        *end++ = ' ';
    }
    if (texts.size() == 0) {
        ++end;
    }
    *(end - 1) = '\n';
    return write_to(GetStdHandle(STD_OUTPUT_HANDLE), {line.data(), size});
}

} // namespace platform

int main() {
    if (SetConsoleCtrlHandler(on_console_event, TRUE) == FALSE) {
        fail("cannot install the console control handler");
    }
    str::main();
    ExitProcess(0);
}

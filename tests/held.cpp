// held: a test program on the same platform layer as str, in place of str's
// own routine. It keeps the process alive so that a console interrupt can be
// aimed at it, and says "ready" on standard error once the platform's
// interrupt handler is in place. STR_HELD_MODE says what comes next:
//   wait                          waits for an event from outside
//   break, ctrl-c                 raises that event on its own console
//   ignore, ignore-break, ignore-ctrl-c
//                                 the same, with a handler in front that
//                                 swallows the interrupt: the faulty program
//                                 the tests must catch
// An interrupt that does not end it lets the wait run out; it then prints
// "not interrupted" and ends with status 0.
#include <array>
#include <cstdlib>
#include <string_view>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX // libstdc++ has defined it already
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/platform.hpp"

namespace {

constexpr DWORD no_event = ~DWORD{0};
constexpr DWORD wait_ms = 30'000;

struct Mode {
    std::string_view name;
    bool swallows;
    DWORD raises;
};

constexpr std::array<Mode, 6> modes{{
    {"wait", false, no_event},
    {"break", false, CTRL_BREAK_EVENT},
    {"ctrl-c", false, CTRL_C_EVENT},
    {"ignore", true, no_event},
    {"ignore-break", true, CTRL_BREAK_EVENT},
    {"ignore-ctrl-c", true, CTRL_C_EVENT},
}};

// Handlers run newest first, so this one sees the interrupt before the
// platform's and keeps it from ever getting there.
BOOL WINAPI swallow_interrupt(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE; }

} // namespace

namespace str {

void main() {
    const char* const variable = std::getenv("STR_HELD_MODE");
    const std::string_view name = variable == nullptr ? "wait" : variable;
    const Mode* mode = nullptr;
    for (const Mode& candidate : modes) {
        if (candidate.name == name) {
            mode = &candidate;
        }
    }
    if (mode == nullptr) {
        platform::fail("unknown STR_HELD_MODE");
    }
    if (mode->swallows && SetConsoleCtrlHandler(swallow_interrupt, TRUE) == FALSE) {
        platform::fail("cannot install the swallowing handler");
    }

    constexpr std::string_view ready = "ready\n";
    DWORD written = 0;
    static_cast<void>(
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), ready.data(), static_cast<DWORD>(ready.size()), &written, nullptr));

    if (mode->raises != no_event && GenerateConsoleCtrlEvent(mode->raises, 0) == FALSE) {
        platform::fail("cannot raise the console event");
    }
    Sleep(wait_ms);
    static_cast<void>(platform::print_line({"not", "interrupted"}));
}

} // namespace str

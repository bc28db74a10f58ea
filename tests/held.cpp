// held: a test program on the same platform layer as str, in place of str's
// own routine. It keeps the process alive so that a console interrupt can be
// aimed at it, and says "ready" on standard error once the platform's
// interrupt handler is in place. STR_HELD_MODE says what comes next:
//   wait    waits for an interrupt from outside
//   ctrl-c  raises CTRL_C_EVENT on its own console
// With STR_FAULT=swallows-interrupt a handler in front of the platform's
// swallows the event: the faulty program the tests must catch. An interrupt
// that does not end the run lets the wait run out; it then prints
// "not interrupted" and ends with status 0.
#include <cstdlib>
#include <string_view>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX // libstdc++ may have defined it already
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/platform.hpp"

namespace {

// Handlers run newest first, so this one sees the event before the
// platform's and keeps it from ever getting there.
BOOL WINAPI swallow_interrupt(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE; }

std::string_view setting(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : value;
}

} // namespace

namespace str {

void main() {
    const std::string_view mode = setting("STR_HELD_MODE");
    if (mode != "wait" && mode != "ctrl-c") {
        platform::fail("STR_HELD_MODE is neither wait nor ctrl-c");
    }
    if (setting("STR_FAULT") == "swallows-interrupt" && SetConsoleCtrlHandler(swallow_interrupt, TRUE) == FALSE) {
        platform::fail("cannot install the swallowing handler");
    }

    constexpr std::string_view ready = "ready\n";
    DWORD written = 0;
    static_cast<void>(
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), ready.data(), static_cast<DWORD>(ready.size()), &written, nullptr));

    if (mode == "ctrl-c" && GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) == FALSE) {
        platform::fail("cannot raise the console event");
    }
    Sleep(10'000);
    static_cast<void>(platform::print_line({"not", "interrupted"}));
}

} // namespace str

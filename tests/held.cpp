// held: a test program on the same platform layer as str, in place of str's
// own routine. It keeps the process alive until a console event has been
// through the console's handlers, so that the layer's handling of it can be
// seen from outside. It says "ready" on standard error once it waits.
//
// STR_HELD_DELIVERY says where the event comes from:
//   wait            from outside (a Ctrl-C typed on its console, a SIGINT)
//   generate-ctrl-c GenerateConsoleCtrlEvent(CTRL_C_EVENT) on its own console
//   N               a thread started at kernel32's CtrlRoutine with event N,
//                   which is how Windows delivers every console event
// When the event has been through every handler and the process still runs,
// it writes "not ended" on standard output and returns, so status 0.
//
// STR_HELD_IGNORE_CTRL_C=1 makes it its own parent first: it disables Ctrl-C
// as a parent can, starts itself again and ends with the child's status.
//
// STR_FAULT puts a wrong handler in front of the layer's, so that the tests
// can be shown to catch it:
//   swallows-interrupt  takes Ctrl-C and Ctrl-Break as handled
//   only-ctrl-c         takes Ctrl-Break as handled: only Ctrl-C ends the run
//   ends-on-every-event ends the run with status 2 on every event
//   swallows-close      takes the console's closing as handled
//   reenables-ctrl-c    undoes a parent's choice to ignore Ctrl-C
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <system_error>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX // libstdc++ may have defined it already
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/platform.hpp"

namespace {

std::string_view setting(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : value;
}

void say(std::string_view text) {
    DWORD written = 0;
    static_cast<void>(
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
}

[[noreturn]] void give_up(std::string_view why) {
    say("held: ");
    say(why);
    say("\n");
    ExitProcess(3);
}

std::string_view fault;

BOOL WINAPI wrong_handler(DWORD event) {
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    if (fault == "ends-on-every-event") {
        ExitProcess(2);
    }
    const bool swallowed = (fault == "swallows-interrupt" && interrupt) ||
                           (fault == "only-ctrl-c" && event == CTRL_BREAK_EVENT) ||
                           (fault == "swallows-close" && event == CTRL_CLOSE_EVENT);
    return swallowed ? TRUE : FALSE;
}

// The thread that runs the console's handlers for an event, noted by the
// first handler it calls.
HANDLE handlers_thread = nullptr;
HANDLE event_seen = nullptr;

BOOL WINAPI note_event(DWORD /*event*/) {
    handlers_thread = OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId());
    SetEvent(event_seen);
    return FALSE;
}

// Starts a thread at kernel32's CtrlRoutine with the event as its parameter:
// that is how Windows delivers every console event to a process.
HANDLE deliver_as_the_system_does(DWORD event) {
    // NOLINTBEGIN(*-reinterpret-cast,performance-no-int-to-ptr): the routine's address and its parameter
    // come as the system's own untyped values; void (*)() marks the cast as meant.
    const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "CtrlRoutine")));
    HANDLE thread = routine == nullptr
                        ? nullptr
                        : CreateThread(nullptr, 0, routine, reinterpret_cast<void*>(std::uintptr_t{event}), 0, nullptr);
    // NOLINTEND(*-reinterpret-cast,performance-no-int-to-ptr)
    if (thread == nullptr) {
        give_up("cannot start a thread at CtrlRoutine");
    }
    return thread;
}

// Starts this program again with Ctrl-C ignored, as a parent may, and ends
// with its status.
[[noreturn]] void be_a_parent_that_ignores_ctrl_c() {
    wchar_t path[MAX_PATH];
    if (GetModuleFileNameW(nullptr, path, MAX_PATH) == 0 || SetConsoleCtrlHandler(nullptr, TRUE) == FALSE ||
        SetEnvironmentVariableA("STR_HELD_IGNORE_CTRL_C", nullptr) == FALSE) {
        give_up("cannot prepare the child");
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (CreateProcessW(path, GetCommandLineW(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child) ==
        FALSE) {
        give_up("cannot start the child");
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 3;
    GetExitCodeProcess(child.hProcess, &status);
    ExitProcess(status);
}

} // namespace

namespace str {

void main() {
    if (setting("STR_HELD_IGNORE_CTRL_C") == "1") {
        be_a_parent_that_ignores_ctrl_c();
    }
    fault = setting("STR_FAULT");
    if (fault == "reenables-ctrl-c") {
        SetConsoleCtrlHandler(nullptr, FALSE);
    } else if (!fault.empty() && SetConsoleCtrlHandler(wrong_handler, TRUE) == FALSE) {
        give_up("cannot install the wrong handler");
    }
    // Newest first: this one sees an event before the others.
    event_seen = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event_seen == nullptr || SetConsoleCtrlHandler(note_event, TRUE) == FALSE) {
        give_up("cannot watch for console events");
    }

    const std::string_view delivery = setting("STR_HELD_DELIVERY");
    HANDLE delivering = nullptr;
    say("ready\n");
    if (delivery == "generate-ctrl-c") {
        if (GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) == FALSE) {
            give_up("cannot raise the console event");
        }
    } else if (delivery != "wait") {
        DWORD event = 0;
        const auto [end, error] = std::from_chars(delivery.data(), delivery.data() + delivery.size(), event);
        if (delivery.empty() || error != std::errc{} || end != delivery.data() + delivery.size()) {
            give_up("STR_HELD_DELIVERY is neither wait, generate-ctrl-c nor an event number");
        }
        delivering = deliver_as_the_system_does(event);
    }
    // An event from outside is waited for (one that never comes ends the
    // wait long after any test has given up); then the handlers' run
    // through it, or the delivering thread, which may have called none.
    if (delivering == nullptr) {
        if (WaitForSingleObject(event_seen, 60'000) != WAIT_OBJECT_0) {
            give_up("no console event came");
        }
        delivering = handlers_thread;
    }
    WaitForSingleObject(delivering, INFINITE);
    static_cast<void>(platform::print_line({"not", "ended"}));
}

} // namespace str

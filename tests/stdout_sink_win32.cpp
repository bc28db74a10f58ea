/*
 * Replaces the process's standard output handle with the write end of a pipe or with a null
 * handle, and restores the saved one on destruction. For the records kind the reading end stays in
 * reader_, where records() takes one message per read; the other kinds leave it at -1.
 */
#include "stdout_sink.hpp"

#include <cstdio>
#include <stdexcept>
#include <string>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX // libstdc++ may have defined it already
#define NOMINMAX
#endif
#include <windows.h>

namespace {
// The shared header keeps handles as integers.
// NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
HANDLE handle(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }
std::intptr_t value(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }
// NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)

void must(bool done, const char* what) {
    if (!done) {
        throw std::runtime_error(std::string(what) + " failed");
    }
}
} // namespace

bool StdoutSink::available(Kind kind) { return kind != Kind::full; }

StdoutSink::StdoutSink(Kind kind) : saved_(value(GetStdHandle(STD_OUTPUT_HANDLE))) {
    // What the test runner has buffered belongs to the real standard output.
    std::fflush(stdout);
    HANDLE target = nullptr;
    switch (kind) {
    case Kind::records: {
        // A message-mode pipe keeps each write as a message of its own.
        static int count = 0;
        // The process id and the counter keep names apart between test processes and between sinks
        // in one process: the second sink of process 42 opens a name ending in 42-2.
        const std::string name =
            R"(\\.\pipe\str-sink-)" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
        // PIPE_NOWAIT makes a read from an empty pipe fail at once instead of blocking, and
        // records() relies on that to stop.
        HANDLE reader =
            CreateNamedPipeA(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_NOWAIT,
                             1, 0, 1 << 16, 0, nullptr);
        must(reader != INVALID_HANDLE_VALUE, "CreateNamedPipe");
        target = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        must(target != INVALID_HANDLE_VALUE, "CreateFile on the pipe");
        reader_ = value(reader);
        break;
    }
    case Kind::reader_gone: {
        HANDLE reader = nullptr;
        must(CreatePipe(&reader, &target, nullptr, 0) != 0, "CreatePipe");
        CloseHandle(reader);
        break;
    }
    // A full device is reported as unavailable; asked for anyway, it acts like closed, with target
    // left null.
    case Kind::full:
    case Kind::closed: break;
    }
    must(SetStdHandle(STD_OUTPUT_HANDLE, target) != 0, "SetStdHandle");
}

StdoutSink::~StdoutSink() {
    // Fetched before the saved handle goes back, because no member keeps the write end and it
    // could not be closed afterwards.
    HANDLE current = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, handle(saved_));
    if (current != nullptr && current != INVALID_HANDLE_VALUE) {
        CloseHandle(current);
    }
    if (reader_ != -1) {
        CloseHandle(handle(reader_));
    }
}

std::vector<std::string> StdoutSink::records() const {
    std::vector<std::string> taken;
    std::string buffer(1 << 16, '\0');
    DWORD size = 0;
    while (ReadFile(handle(reader_), buffer.data(), static_cast<DWORD>(buffer.size()), &size, nullptr) != 0) {
        taken.emplace_back(buffer.data(), size);
    }
    return taken;
}

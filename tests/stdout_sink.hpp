// Points this process's standard output somewhere else for the life of the
// object, so that the platform layer's writes can be looked at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class StdoutSink {
public:
    enum class Kind {
        records,     // keeps each write as a record of its own
        closed,      // no standard output at all
        full,        // a device that is always full (where there is one)
        reader_gone, // a pipe whose reader has closed its end
    };

    explicit StdoutSink(Kind kind);
    ~StdoutSink();
    StdoutSink(const StdoutSink&) = delete;
    StdoutSink& operator=(const StdoutSink&) = delete;

    // What has arrived so far, one entry per write.
    [[nodiscard]] std::vector<std::string> records() const;

    // Whether this platform has such a sink.
    static bool available(Kind kind);

private:
    // File descriptors on POSIX, handles on Windows.
    std::intptr_t saved_ = -1;
    std::intptr_t reader_ = -1;
};

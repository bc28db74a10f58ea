/*
 * Swaps the standard output descriptor for a socket, a pipe, a full device or nothing, and puts
 * the saved duplicate back on destruction. Only the records kind keeps a reading end, which
 * records() drains without blocking.
 */
#include "stdout_sink.hpp"

#include <cstdio>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int must(int result, const char* what) {
    if (result < 0) {
        throw std::runtime_error(std::string(what) + " failed");
    }
    return result;
}
} // namespace

bool StdoutSink::available(Kind /*kind*/) { return true; }

StdoutSink::StdoutSink(Kind kind) : saved_(must(::dup(STDOUT_FILENO), "dup")) {
    // What the test runner has buffered belongs to the real standard output.
    std::fflush(stdout);
    int ends[2] = {-1, -1};
    switch (kind) {
    case Kind::records: must(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), "socketpair"); break;
    case Kind::reader_gone:
        must(::pipe(ends), "pipe");
        ::close(ends[0]);
        // Tells the destructor there is no reader left; closing the same number twice could hit a
        // descriptor opened since.
        ends[0] = -1;
        break;
    case Kind::full: ends[1] = must(::open("/dev/full", O_WRONLY), "open /dev/full"); break;
    case Kind::closed: break;
    }
    reader_ = ends[0];
    // Only the closed kind leaves the write end at -1.
    if (ends[1] < 0) {
        ::close(STDOUT_FILENO);
    } else {
        must(::dup2(ends[1], STDOUT_FILENO), "dup2");
        ::close(ends[1]);
    }
}

StdoutSink::~StdoutSink() {
    ::dup2(static_cast<int>(saved_), STDOUT_FILENO);
    ::close(static_cast<int>(saved_));
    if (reader_ >= 0) {
        ::close(static_cast<int>(reader_));
    }
}

std::vector<std::string> StdoutSink::records() const {
    std::vector<std::string> taken;
    char buffer[65536];
    // SOCK_SEQPACKET keeps message boundaries, so each recv takes one write. MSG_DONTWAIT makes an
    // empty queue return -1, which ends the loop.
    for (ssize_t n = 0; (n = ::recv(static_cast<int>(reader_), buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) {
        taken.emplace_back(buffer, static_cast<std::size_t>(n));
    }
    return taken;
}

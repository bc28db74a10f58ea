// The platform layer: what the program needs of the system it runs on. The
// search is the same everywhere; the line printer and the process entry are
// written once per platform (posix.cpp, win32.cpp).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace str {
// The program's routine. The platform's entry sets the platform up, calls it
// once, and ends the process with status 0 as soon as it returns.
void main();
} // namespace str

namespace platform {

// Byte index of the first or last occurrence of pattern in text, or -1.
constexpr std::ptrdiff_t find_first(std::string_view text, std::string_view pattern) noexcept {
    const auto at = text.find(pattern);
    return at == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(at);
}
constexpr std::ptrdiff_t find_last(std::string_view text, std::string_view pattern) noexcept {
    const auto at = text.rfind(pattern);
    return at == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(at);
}

// What became of a line: the bytes of it that reached standard output, and
// the system's own number for the error that stopped it (errno on POSIX,
// GetLastError on Windows), 0 for none.
struct [[nodiscard]] WriteResult {
    std::size_t bytes_written = 0;
    int error = 0;
};

// Writes the texts, each as its bytes, with one space between neighbours and
// one line feed after the last, to standard output as one line in one write.
// On a Windows console the line goes through the console's own text
// interface; everywhere else the bytes go unchanged. A line needs no more
// memory than the platform can give, nor, on POSIX, more than IOV_MAX / 2
// texts (512 on Linux): else the platform has failed, and the run ends
// with status 1.
WriteResult print_line(std::initializer_list<std::string_view> texts) noexcept;

} // namespace platform

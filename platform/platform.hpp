// The platform layer: what the program needs of the system it runs on.
// The search and the composing of a line are the same everywhere; writing
// the line and starting and ending the process are done once per platform
// (posix.cpp, win32.cpp).
#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>
#include <type_traits>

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

// What became of a write: the bytes that reached the output, and the error
// that stopped it, if any.
struct [[nodiscard]] WriteResult {
    std::size_t bytes_written = 0;
    std::error_code error;
};

// Writes the whole line to standard output in one call. On a console it goes
// through the console's own text interface; elsewhere the bytes go unchanged.
WriteResult write_line(std::string_view line) noexcept;

// Writes the line to standard error and ends the process with status 1.
[[noreturn]] void end_with_failure(std::string_view line) noexcept;

// Ends the process after a failure of the platform itself: one line on
// standard error naming what failed, and a status that is neither 0 nor 2.
[[noreturn]] inline void fail(std::string_view what) noexcept {
    // Composed on the stack: this may run when nothing more can be had.
    std::array<char, 256> line{};
    std::size_t size = 0;
    for (const std::string_view part : {std::string_view("str: "), what}) {
        size += part.copy(line.data() + size, line.size() - 1 - size);
    }
    // The line ends even when what failed is too long to tell in full.
    size += std::string_view("\n").copy(line.data() + size, 1);
    end_with_failure({line.data(), size});
}

// What the line printer writes in decimal form; a bool or a char is not one.
template <typename T>
concept Number = std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

// One entry of a line: a text, written as its bytes, or a number, written in
// its usual decimal form. It lives only as long as the call it is made for.
class Value {
public:
    constexpr Value(std::string_view text) noexcept : text_(text) {}
    constexpr Value(const char* text) noexcept : text_(text) {}

    template <Number N> Value(N number) noexcept {
        const auto end = std::to_chars(digits_.data(), digits_.data() + digits_.size(), number).ptr;
        text_ = {digits_.data(), static_cast<std::size_t>(end - digits_.data())};
    }

    // The text may point into the value itself, so a value stays where it is made.
    Value(const Value&) = delete;
    Value(Value&&) = delete;
    Value& operator=(const Value&) = delete;
    Value& operator=(Value&&) = delete;
    ~Value() = default;

    [[nodiscard]] constexpr std::string_view text() const noexcept { return text_; }

private:
    std::array<char, 32> digits_{}; // wide enough for any double's shortest form
    std::string_view text_;
};

// Writes the values with one space between neighbours and one line feed after
// the last, as one line in one write.
inline WriteResult print_line(std::initializer_list<Value> values) noexcept {
    std::size_t size = values.size() == 0 ? 1 : values.size(); // separators and line feed
    for (const Value& value : values) {
        if (value.text().size() > std::numeric_limits<std::size_t>::max() - size) {
            fail("the output line is too long to hold");
        }
        size += value.text().size();
    }

    // Lines of everyday length are composed on the stack.
    std::array<char, 256> small{};
    std::unique_ptr<char[]> large; // NOLINT(*-avoid-c-arrays): its size is known only now
    char* line = small.data();
    if (size > small.size()) {
        large.reset(new (std::nothrow) char[size]);
        if (!large) {
            fail("out of memory for the output line");
        }
        line = large.get();
    }

    char* end = line;
    for (const Value& value : values) {
        if (&value != values.begin()) {
            *end++ = ' ';
        }
        end += value.text().copy(end, value.text().size());
    }
    *end = '\n';
    return write_line({line, size});
}

} // namespace platform

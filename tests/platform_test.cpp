// The platform layer: search, the line printer and the process entry.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "platform/platform.hpp"
#include "stdout_sink.hpp"

// The layer's process entry, renamed by the build so that the test runner
// owns main().
extern "C" int platform_entry();

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// What the entry calls as the program's routine in these tests.
std::function<void()> routine = [] {};

// The positions are byte offsets into text, or -1 when pattern does not occur. The views point at
// string literals, so they stay valid for the whole run.
struct SearchCase {
    std::string_view text;
    std::string_view pattern;
    std::ptrdiff_t first;
    std::ptrdiff_t last;
};

TEST(Search, FindsFirstAndLastOccurrenceOrMinusOne) {
    // Both searches run on every case, so a pattern that occurs once has to give the same position
    // twice, while " ab " must give 0 from the front and 3 from the back.
    const SearchCase cases[] = {
        {"a b c", " ", 1, 3},
        {"abc", " ", -1, -1},
        {"", " ", -1, -1},
        {" ab ", " ", 0, 3},
        {"ab  ", " ", 2, 3},
        {"a\tb\nc\xC2\xA0"
         "d",
         " ", -1, -1},                                                // other white space is not a space
        {"a\xC4\x9F\xC4\xB1r d\xC3\xB6y\xC3\xBC\xC5\x9F", " ", 6, 6}, // positions count bytes
        {"abcabc", "bc", 1, 4},
        {"ab", "abc", -1, -1},
    };
    for (const SearchCase& c : cases) {
        EXPECT_EQ(platform::find_first(c.text, c.pattern), c.first) << '"' << c.text << '"';
        EXPECT_EQ(platform::find_last(c.text, c.pattern), c.last) << '"' << c.text << '"';
    }
}

// The call is kept as a function because it may only run once a sink has taken over standard
// output. The expected text is a std::string so that it can hold a zero byte, as "a\0b" does.
struct LineCase {
    const char* name;
    std::function<platform::WriteResult()> print;
    std::string expected;
};

const std::string long_text(5000, 'x');
// Views the storage of long_text, so it must stay below it: objects in one file are initialised in
// the order they are written.
const std::string_view long_view = long_text;

// As many texts as one line may hold everywhere.
template <std::size_t... I> platform::WriteResult print_many(std::index_sequence<I...> /*unused*/) {
    // The comma operator throws each index away and leaves one "t", so the pack expands to a
    // braced list with as many texts as there are indices.
    return platform::print_line({(static_cast<void>(I), "t"sv)...});
}
// With two pieces for each text, 512 texts make 1024 pieces, which is exactly Linux's IOV_MAX.
constexpr std::size_t most_texts = 512;

TEST(PrintLine, WritesTextsSpaceSeparatedWithOneLineFeedInOneWrite) {
    const LineCase cases[] = {
        {"two texts",
         [] {
             return platform::print_line({"a\xC4\x9F\xC4\xB1r"sv, "d\xC3\xB6y"sv});
         },
         "a\xC4\x9F\xC4\xB1r d\xC3\xB6y\n"},
        {"no texts", [] { return platform::print_line({}); }, "\n"},
        {"an empty text", [] { return platform::print_line({""sv}); }, "\n"},
        {"empty texts keep their separators",
         [] {
             return platform::print_line({""sv, ""sv, "x"sv});
         },
         "  x\n"},
        {"bytes pass unchanged", [] { return platform::print_line({"a\0b\r\xFF"sv}); }, "a\0b\r\xFF\n"s},
        {"literals, strings and views",
         [] {
             const std::string text = "string";
             return platform::print_line({"literal", text, "view"sv});
         },
         "literal string view\n"},
        {"a line too long for the stack",
         [] {
             return platform::print_line({long_view, long_view});
         },
         long_text + ' ' + long_text + '\n'},
        {"as many texts as a line may hold", [] { return print_many(std::make_index_sequence<most_texts>{}); },
         [] {
             // Each turn adds a text and a space, and the last space then becomes the line feed:
             // 512 letters, 511 spaces and one line feed, 1024 bytes in all.
             std::string line;
             for (std::size_t i = 0; i < most_texts; ++i) {
                 line += "t ";
             }
             line.back() = '\n';
             return line;
         }()},
    };
    for (const LineCase& c : cases) {
        StdoutSink sink(StdoutSink::Kind::records);
        const platform::WriteResult result = c.print();
        EXPECT_EQ(result.error, 0) << c.name;
        EXPECT_EQ(result.bytes_written, c.expected.size()) << c.name;
        // Comparing the whole list checks the number of writes as well as the bytes: a line sent
        // in two writes would arrive as two records and fail here.
        EXPECT_EQ(sink.records(), std::vector<std::string>{c.expected}) << c.name;
    }
}

// The system's own number for what stopped the write.
struct FailedWrite {
    StdoutSink::Kind sink;
    int error;
};

TEST(PrintLine, ReportsAFailedWriteAndCarriesOn) {
#ifdef _WIN32
    const FailedWrite cases[] = {{StdoutSink::Kind::closed, ERROR_INVALID_HANDLE},
                                 {StdoutSink::Kind::reader_gone, ERROR_NO_DATA}};
#else
    const FailedWrite cases[] = {
        {StdoutSink::Kind::closed, EBADF}, {StdoutSink::Kind::full, ENOSPC}, {StdoutSink::Kind::reader_gone, EPIPE}};
    // As the process entry does: a reader that has gone makes a failed write.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
#endif
    for (const FailedWrite& c : cases) {
        platform::WriteResult result{};
        {
            // The inner scope ends the sink before the expectations run, so a failure message
            // reaches the real standard output. That is why result is declared outside it.
            StdoutSink sink(c.sink);
            result = platform::print_line({"a"sv, "b"sv});
        }
        EXPECT_EQ(result.error, c.error) << "sink " << static_cast<int>(c.sink);
        EXPECT_EQ(result.bytes_written, 0U) << "sink " << static_cast<int>(c.sink);
    }
#ifndef _WIN32
    std::signal(SIGPIPE, previous);
#endif
}

#ifndef _WIN32
// writev gathers at most IOV_MAX pieces, two for each text.
TEST(PrintLine, MoreTextsThanOneWriteTakesAreAFailureOfThePlatform) {
    // One text over the limit needs 1026 pieces. The call ends the process, so it runs in a death
    // test's child, whose status and standard error are checked.
    EXPECT_EXIT(static_cast<void>(print_many(std::make_index_sequence<most_texts + 1>{})), testing::ExitedWithCode(1),
                "^str: too many texts for one line\n$");
}
#endif

TEST(Entry, EndsWithStatusZeroWhenTheRoutineReturns) {
    // The entry has to end the process itself, since a death test fails if its statement returns.
    // The routine is assigned in the child, so the runner's own copy keeps its empty default. The
    // pattern "^$" demands that nothing is written to standard error.
    EXPECT_EXIT(
        {
            routine = [] { static_cast<void>(platform::print_line({"ran"sv})); };
            platform_entry();
        },
        testing::ExitedWithCode(0), "^$");
}

TEST(Entry, EndsWithStatusZeroWhateverBecameOfTheWrite) {
    // On POSIX the reader that has gone would raise SIGPIPE.
    EXPECT_EXIT(
        {
            routine = [] {
                const StdoutSink sink(StdoutSink::Kind::reader_gone);
                static_cast<void>(platform::print_line({"lost"sv}));
            };
            platform_entry();
        },
        testing::ExitedWithCode(0), "^$");
}

#ifndef _WIN32
TEST(Entry, AnInterruptEndsTheRunWithStatusTwo) {
    EXPECT_EXIT(
        {
            routine = [] {
                // raise returns only after a handler has run, so the process has to end inside
                // this call. If it went on, the routine would return and the status would be 0
                // instead of 2.
                std::raise(SIGINT);
                static_cast<void>(platform::print_line({"too late"sv}));
            };
            platform_entry();
        },
        testing::ExitedWithCode(2), "^$");
}
#endif

} // namespace

namespace str {
// The platform layer calls this by name, so it stands outside the unnamed namespace and passes
// control to whatever the running test has put in routine.
void main() { routine(); }
} // namespace str

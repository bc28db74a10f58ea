// The platform layer: search, the line printer and the process entry.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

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

struct SearchCase {
    std::string_view text;
    std::string_view pattern;
    std::ptrdiff_t first;
    std::ptrdiff_t last;
};

TEST(Search, FindsFirstAndLastOccurrenceOrMinusOne) {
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

struct LineCase {
    const char* name;
    std::function<platform::WriteResult()> print;
    std::string expected;
};

const std::string long_text(5000, 'x');
const std::string_view long_view = long_text;

TEST(PrintLine, WritesValuesSpaceSeparatedWithOneLineFeedInOneWrite) {
    const LineCase cases[] = {
        {"two texts",
         [] {
             return platform::print_line({"a\xC4\x9F\xC4\xB1r"sv, "d\xC3\xB6y"sv});
         },
         "a\xC4\x9F\xC4\xB1r d\xC3\xB6y\n"},
        {"no values", [] { return platform::print_line({}); }, "\n"},
        {"an empty text", [] { return platform::print_line({""sv}); }, "\n"},
        {"empty texts keep their separators",
         [] {
             return platform::print_line({""sv, ""sv, "x"sv});
         },
         "  x\n"},
        {"bytes pass unchanged", [] { return platform::print_line({"a\0b\r\xFF"sv}); }, "a\0b\r\xFF\n"s},
        {"numbers",
         [] {
             return platform::print_line({0, -7, 42U, std::numeric_limits<std::int64_t>::min()});
         },
         "0 -7 42 -9223372036854775808\n"},
        {"floating point",
         [] {
             return platform::print_line({1.5, -0.25F});
         },
         "1.5 -0.25\n"},
        {"texts and numbers",
         [] {
             return platform::print_line({"n", 3, "of"sv, 4UL});
         },
         "n 3 of 4\n"},
        {"a line too long for the stack",
         [] {
             return platform::print_line({long_view, long_view});
         },
         std::string(5000, 'x') + ' ' + std::string(5000, 'x') + '\n'},
    };
    for (const LineCase& c : cases) {
        StdoutSink sink(StdoutSink::Kind::records);
        const platform::WriteResult result = c.print();
        EXPECT_FALSE(result.error) << c.name << ": " << result.error.message();
        EXPECT_EQ(result.bytes_written, c.expected.size()) << c.name;
        EXPECT_EQ(sink.records(), std::vector<std::string>{c.expected}) << c.name;
    }
}

TEST(PrintLine, ReportsAFailedWriteAndCarriesOn) {
#ifdef SIGPIPE
    // As the process entry does: a reader that has gone makes a failed write.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
#endif
    for (const auto kind : {StdoutSink::Kind::closed, StdoutSink::Kind::full, StdoutSink::Kind::reader_gone}) {
        if (!StdoutSink::available(kind)) {
            continue;
        }
        platform::WriteResult result{};
        {
            StdoutSink sink(kind);
            result = platform::print_line({"a"sv, "b"sv});
        }
        EXPECT_TRUE(result.error) << "sink " << static_cast<int>(kind);
        EXPECT_EQ(result.bytes_written, 0U) << "sink " << static_cast<int>(kind);
    }
#ifdef SIGPIPE
    std::signal(SIGPIPE, previous);
#endif
}

TEST(PlatformFailure, NamesWhatFailedOnStandardErrorAndEndsWithStatusOne) {
    EXPECT_EXIT(platform::fail("the widget is gone"), testing::ExitedWithCode(1), "^str: the widget is gone\n$");
    // Told in part when too long to tell in full, but still as one line.
    static const std::string long_failure(1000, 'w');
    EXPECT_EXIT(platform::fail(long_failure), testing::ExitedWithCode(1), "^str: w+\n$");
}

TEST(Entry, EndsWithStatusZeroWhenTheRoutineReturns) {
    EXPECT_EXIT(
        {
            routine = [] { static_cast<void>(platform::print_line({"ran"sv})); };
            platform_entry();
        },
        testing::ExitedWithCode(0), "");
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
        testing::ExitedWithCode(0), "");
}

#ifndef _WIN32
TEST(Entry, AnInterruptEndsTheRunWithStatusTwo) {
    EXPECT_EXIT(
        {
            routine = [] {
                std::raise(SIGINT);
                static_cast<void>(platform::print_line({"too late"sv}));
            };
            platform_entry();
        },
        testing::ExitedWithCode(2), "");
}
#endif

} // namespace

namespace str {
void main() { routine(); }
} // namespace str

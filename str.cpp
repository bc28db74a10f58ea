// str: writes the first and the last word of a fixed Azerbaijani phrase as
// one line. Words are cut by byte position; only the space 0x20 separates.
#include <string_view>

#include "platform/platform.hpp"

namespace str {

void main() {
    // "ağır tədris, asanlıqla döyüş", spelt byte by byte so that no source or
    // execution character set can change what is written.
    constexpr std::string_view line = "\x61\xC4\x9F\xC4\xB1\x72\x20\x74\xC9\x99\x64\x72\x69\x73\x2C\x20\x61\x73"
                                      "\x61\x6E\x6C\xC4\xB1\x71\x6C\x61\x20\x64\xC3\xB6\x79\xC3\xBC\xC5\x9F";
    // The phrase holds a space, so both cuts below fall inside it.
    static_assert(platform::find_first(line, " ") >= 0);

    const auto firstSpace = platform::find_first(line, " ");
    const std::string_view firstWord = line.substr(0, static_cast<std::size_t>(firstSpace));
    const auto lastSpace = platform::find_last(line, " ");
    const std::string_view lastWord = line.substr(static_cast<std::size_t>(lastSpace) + 1);

    // What became of the write changes nothing: the run ends the same way.
    static_cast<void>(platform::print_line({firstWord, lastWord}));
}

} // namespace str

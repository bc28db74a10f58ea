// Runs the built program as a user's shell would, with its standard streams
// pointed at files, pipes, terminals and broken ends, and checks the bytes it
// writes, what it leaves on standard error, and how it ends.
//
// Usage: str_e2e [gtest flags] [--timeout=SECONDS] [--strace=PATH] -- COMMAND...
// COMMAND runs the program (for the Windows build: wine and the exe).
#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::string_view_literals;

// "ağır döyüş" and a line feed.
constexpr std::string_view expected_line = "\x61\xC4\x9F\xC4\xB1\x72\x20\x64\xC3\xB6\x79\xC3\xBC\xC5\x9F\x0A"sv;

std::vector<std::string> program_command;
std::string strace_path = "strace";
std::chrono::milliseconds run_timeout{10'000};

enum class Stdin { null_device, closed, empty_file, silent_pipe, terminal };
enum class Stdout { file, pipe, records, closed, full, reader_gone };

struct Launch {
    Stdin in = Stdin::null_device;
    Stdout out = Stdout::pipe;
    std::vector<std::string> args;
    std::vector<std::string> prefix; // runs before the program, e.g. strace
};

Launch stdin_is(Stdin in) {
    Launch launch;
    launch.in = in;
    return launch;
}
Launch stdout_is(Stdout out) {
    Launch launch;
    launch.out = out;
    return launch;
}
Launch with_args(std::vector<std::string> args) {
    Launch launch;
    launch.args = std::move(args);
    return launch;
}
Launch under(std::vector<std::string> prefix) {
    Launch launch;
    launch.prefix = std::move(prefix);
    return launch;
}

struct Outcome {
    bool timed_out = false;
    std::optional<int> exit_status; // empty when a signal ended it
    int signal = 0;
    std::string out;
    std::vector<std::string> records; // stdout as records, one per write
    std::string err;
};

int checked(int result, const char* what) {
    if (result < 0) {
        ADD_FAILURE() << what << ": " << std::strerror(errno);
    }
    return result;
}

std::string read_file(int fd) {
    std::string text;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n = 0; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

int temp_file() {
    char name[] = "/tmp/str-e2e-XXXXXX";
    const int fd = checked(::mkstemp(name), "mkstemp");
    ::unlink(name);
    return fd;
}

// Reads what is there without blocking; for a record socket, one record at a time.
void drain(int fd, std::string& text, std::vector<std::string>* records) {
    char buffer[65536];
    for (ssize_t n = 0; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (records != nullptr) {
            records->emplace_back(buffer, static_cast<std::size_t>(n));
        }
    }
}

Outcome run(const Launch& launch) {
    Outcome outcome;
    int stdin_fd = -1;   // what the child gets as standard input
    int stdin_hold = -1; // the end the parent keeps open and never writes
    int stdout_fd = -1;
    int stdout_read = -1;
    switch (launch.in) {
    case Stdin::null_device: stdin_fd = checked(::open("/dev/null", O_RDONLY), "open /dev/null"); break;
    case Stdin::closed: break;
    case Stdin::empty_file: stdin_fd = temp_file(); break;
    case Stdin::silent_pipe: {
        int ends[2];
        checked(::pipe(ends), "pipe");
        stdin_fd = ends[0];
        stdin_hold = ends[1];
        break;
    }
    case Stdin::terminal: checked(::openpty(&stdin_hold, &stdin_fd, nullptr, nullptr, nullptr), "openpty"); break;
    }
    switch (launch.out) {
    case Stdout::file:
        stdout_fd = temp_file();
        stdout_read = ::dup(stdout_fd);
        break;
    case Stdout::pipe:
    case Stdout::reader_gone: {
        int ends[2];
        checked(::pipe(ends), "pipe");
        stdout_read = ends[0];
        stdout_fd = ends[1];
        if (launch.out == Stdout::reader_gone) {
            ::close(stdout_read);
            stdout_read = -1;
        }
        break;
    }
    case Stdout::records: {
        int ends[2];
        checked(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), "socketpair");
        stdout_read = ends[0];
        stdout_fd = ends[1];
        break;
    }
    case Stdout::closed: break;
    case Stdout::full: stdout_fd = checked(::open("/dev/full", O_WRONLY), "open /dev/full"); break;
    }
    int err_ends[2];
    checked(::pipe(err_ends), "pipe");

    std::vector<std::string> words = launch.prefix;
    words.insert(words.end(), program_command.begin(), program_command.end());
    words.insert(words.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const pid_t child = checked(::fork(), "fork");
    if (child == 0) {
        ::setpgid(0, 0);
        // Put each stream in place, or leave it closed.
        const auto place = [](int fd, int target) {
            if (fd < 0) {
                ::close(target);
            } else if (fd != target) {
                ::dup2(fd, target);
            }
        };
        const int in = stdin_fd < 0 ? -1 : ::fcntl(stdin_fd, F_DUPFD, 10);
        const int out = stdout_fd < 0 ? -1 : ::fcntl(stdout_fd, F_DUPFD, 10);
        const int err = ::fcntl(err_ends[1], F_DUPFD, 10);
        place(in, STDIN_FILENO);
        place(out, STDOUT_FILENO);
        place(err, STDERR_FILENO);
        ::closefrom(3);
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::setpgid(child, child);
    for (const int fd : {stdin_fd, stdout_fd, err_ends[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    const int err_read = err_ends[0];
    const bool stdout_streams = launch.out == Stdout::pipe || launch.out == Stdout::records;
    for (const int fd : {stdout_streams ? stdout_read : -1, err_read}) {
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
        }
    }

    // Collect output while waiting; the end is the child's exit, not EOF, as a
    // helper process it leaves behind may hold the pipes open.
    const auto deadline = std::chrono::steady_clock::now() + run_timeout;
    int status = 0;
    for (;;) {
        std::vector<std::string>* records = launch.out == Stdout::records ? &outcome.records : nullptr;
        if (stdout_streams) {
            drain(stdout_read, outcome.out, records);
        }
        drain(err_read, outcome.err, nullptr);
        if (::waitpid(child, &status, WNOHANG) == child) {
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            outcome.timed_out = true;
            ::kill(-child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        pollfd watched[2] = {{stdout_streams ? stdout_read : -1, POLLIN, 0}, {err_read, POLLIN, 0}};
        ::poll(watched, 2, 20);
    }
    if (stdout_streams) {
        drain(stdout_read, outcome.out, launch.out == Stdout::records ? &outcome.records : nullptr);
    } else if (stdout_read >= 0) {
        outcome.out = read_file(stdout_read);
    }
    drain(err_read, outcome.err, nullptr);
    for (const int fd : {stdout_read, err_read, stdin_hold}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    if (WIFEXITED(status)) {
        outcome.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

std::string printable(std::string_view bytes) {
    std::string text;
    constexpr std::string_view hex = "0123456789ABCDEF";
    for (const unsigned char byte : bytes) {
        text += hex[byte >> 4];
        text += hex[byte & 15];
        text += ' ';
    }
    return text;
}

void expect_ended_normally(const Outcome& outcome) {
    EXPECT_FALSE(outcome.timed_out) << "the run did not end on its own";
    EXPECT_EQ(outcome.signal, 0) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.err, "") << "standard error: " << printable(outcome.err);
}

struct Case {
    const char* name;
    Launch launch;
    bool output_observable; // false where the output has nowhere to go
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Run : public testing::TestWithParam<Case> {};

TEST_P(Run, WritesTheLineAndEndsWithStatusZero) {
    const Case& c = GetParam();
    const Outcome outcome = run(c.launch);
    expect_ended_normally(outcome);
    if (c.output_observable) {
        EXPECT_EQ(printable(outcome.out), printable(expected_line));
    }
    if (c.launch.out == Stdout::records) {
        EXPECT_EQ(outcome.records.size(), 1U) << "the line must reach standard output in one write";
    }
}

// The streams a caller may give the program, and the arguments it may pass.
const Case byte_cases[] = {
    {"stdout_file", stdout_is(Stdout::file), true},
    {"stdout_pipe", stdout_is(Stdout::pipe), true},
    {"args_many", with_args({"one", "--help", "-h", "/?", "two words", "*"}), true},
    {"args_empty", with_args({"", ""}), true},
    {"args_not_utf8", with_args({"\xFF\xFE", "\xC4", "a\x80z"}), true},
    {"stdin_closed", stdin_is(Stdin::closed), true},
    {"stdin_empty_file", stdin_is(Stdin::empty_file), true},
    {"stdin_silent_pipe", stdin_is(Stdin::silent_pipe), true},
    {"stdout_closed", stdout_is(Stdout::closed), false},
    {"stdout_full", stdout_is(Stdout::full), false},
    {"stdout_reader_gone", stdout_is(Stdout::reader_gone), false},
};
INSTANTIATE_TEST_SUITE_P(Bytes, Run, testing::ValuesIn(byte_cases), [](const auto& info) { return info.param.name; });

// Cases that only a native run can show: a terminal on standard input (under
// wine it makes a console) and the line arriving as one record.
const Case native_cases[] = {
    {"stdin_terminal", stdin_is(Stdin::terminal), true},
    {"stdout_records", stdout_is(Stdout::records), true},
};
INSTANTIATE_TEST_SUITE_P(Native, Run, testing::ValuesIn(native_cases),
                         [](const auto& info) { return info.param.name; });

// An interrupt that arrives while the program writes its line: strace fails
// that write with EINTR and raises SIGINT right there.
TEST(Interrupt, EndsTheRunWithStatusTwoAndWritesNothing) {
    const Outcome outcome = run(under(
        {strace_path, "-f", "-o", "/dev/null", "-e", "trace=write", "-e", "inject=write:error=EINTR:signal=INT"}));
    EXPECT_FALSE(outcome.timed_out);
    EXPECT_EQ(outcome.signal, 0) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    int first_word = 1;
    for (; first_word < argc; ++first_word) {
        const std::string_view arg = argv[first_word];
        if (arg == "--") {
            ++first_word;
            break;
        }
        if (arg.starts_with("--timeout=")) {
            int seconds = 0;
            const std::string_view value = arg.substr(10);
            if (std::from_chars(value.data(), value.data() + value.size(), seconds).ec != std::errc{}) {
                std::fprintf(stderr, "str_e2e: bad timeout %s\n", argv[first_word]);
                return 2;
            }
            run_timeout = std::chrono::seconds(seconds);
        } else if (arg.starts_with("--strace=")) {
            strace_path = argv[first_word] + 9;
        } else {
            std::fprintf(stderr, "str_e2e: unknown option %s\n", argv[first_word]);
            return 2;
        }
    }
    program_command.assign(argv + first_word, argv + argc);
    if (program_command.empty()) {
        std::fprintf(stderr, "usage: str_e2e [gtest flags] [--timeout=SECONDS] [--strace=PATH] -- COMMAND...\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}

// Runs the built program as a user's shell would, with its standard streams
// pointed at files, pipes, terminals and broken ends, and checks the bytes it
// writes, what it leaves on standard error, and how it ends.
//
// Usage: str_e2e [gtest flags] [OPTION...] -- PROGRAM
//   --emulator=PATH   runs the program through PATH (wine, for the Windows build)
//   --held=PATH       the program that waits for a console event (Windows build)
//   --strace=PATH     strace, for the native cases that watch system calls
//   --timeout=SECONDS how long a run may take before it counts as hanging
#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::string_view_literals;

// "ağır döyüş" and a line feed.
constexpr std::string_view expected_line = "\x61\xC4\x9F\xC4\xB1\x72\x20\x64\xC3\xB6\x79\xC3\xBC\xC5\x9F\x0A"sv;

struct Options {
    std::string emulator;
    std::string program;
    std::string held;
    std::string strace = "strace";
    std::chrono::seconds timeout{10};
};
Options options;

// unread_pipe holds bytes that the program must leave where they are.
enum class Stdin { null_device, closed, empty_file, silent_pipe, unread_pipe, terminal };
enum class Stdout { file, pipe, records, closed, full, reader_gone, terminal };
enum class Stderr { pipe, reader_gone };
// How the parent hands SIGINT over: as the system left it, blocked or ignored.
enum class Sigint { as_is, blocked, ignored };

constexpr std::string_view unread_input = "left\n";

struct Launch {
    Stdin in = Stdin::null_device;
    Stdout out = Stdout::pipe;
    Stderr err = Stderr::pipe;
    Sigint sigint = Sigint::as_is;
    std::vector<std::string> args;                             // the program's arguments
    std::vector<std::string> command;                          // what runs instead of the program
    std::vector<std::pair<std::string, std::string>> settings; // environment for the run
    // Done once the program has said "ready" on standard error.
    std::function<void(pid_t program, int terminal)> when_ready;
};

std::vector<std::string> program_with(std::vector<std::string> words) {
    std::vector<std::string> command;
    if (!options.emulator.empty()) {
        command.push_back(options.emulator);
    }
    command.push_back(options.program);
    command.insert(command.end(), words.begin(), words.end());
    return command;
}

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

struct Outcome {
    bool timed_out = false;
    std::optional<int> exit_status; // empty when a signal ended it
    int signal = 0;
    std::string out;
    std::vector<std::string> records; // stdout as records, one per write
    std::string err;
    std::string screen;  // what reached the terminal
    int stdin_left = -1; // bytes still in an unread_pipe after the run
};

int checked(int result, const char* what) {
    if (result < 0) {
        ADD_FAILURE() << what << ": " << std::strerror(errno);
    }
    return result;
}

int temp_file() {
    char name[] = "/tmp/str-e2e-XXXXXX";
    const int fd = checked(::mkstemp(name), "mkstemp");
    ::unlink(name);
    return fd;
}

// Reads what is there without blocking; for a record socket, one record at a time.
void drain(int fd, std::string& text, std::vector<std::string>* records = nullptr) {
    if (fd < 0) {
        return;
    }
    char buffer[65536];
    for (ssize_t n = 0; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (records != nullptr) {
            records->emplace_back(buffer, static_cast<std::size_t>(n));
        }
    }
}

void close_all(std::initializer_list<int> fds) {
    for (const int fd : fds) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

Outcome run(const Launch& launch) {
    Outcome outcome;
    int terminal = -1; // the terminal's own end, kept by this process
    int in_fd = -1;    // what the program gets as standard input
    int in_hold = -1;  // the other end of its pipe, kept open and never written
    int in_keep = -1;  // the reading end of an unread_pipe, to see what is left
    int out_fd = -1;   // what the program gets as standard output
    int out_read = -1; // where its output arrives, read while it runs
    int out_file = -1; // or where it is left, read at the end
    int terminal_side = -1;
    if (launch.in == Stdin::terminal || launch.out == Stdout::terminal) {
        checked(::openpty(&terminal, &terminal_side, nullptr, nullptr, nullptr), "openpty");
    }
    switch (launch.in) {
    case Stdin::null_device: in_fd = checked(::open("/dev/null", O_RDONLY), "open /dev/null"); break;
    case Stdin::closed: break;
    case Stdin::empty_file: in_fd = temp_file(); break;
    case Stdin::silent_pipe:
    case Stdin::unread_pipe: {
        int ends[2];
        checked(::pipe(ends), "pipe");
        in_fd = ends[0];
        in_hold = ends[1];
        if (launch.in == Stdin::unread_pipe) {
            checked(static_cast<int>(::write(in_hold, unread_input.data(), unread_input.size())), "write");
            in_keep = ::dup(in_fd);
        }
        break;
    }
    case Stdin::terminal: in_fd = ::dup(terminal_side); break;
    }
    switch (launch.out) {
    case Stdout::file:
        out_fd = temp_file();
        out_file = ::dup(out_fd);
        break;
    case Stdout::pipe:
    case Stdout::reader_gone: {
        int ends[2];
        checked(::pipe(ends), "pipe");
        out_read = ends[0];
        out_fd = ends[1];
        if (launch.out == Stdout::reader_gone) {
            ::close(out_read);
            out_read = -1;
        }
        break;
    }
    case Stdout::records: {
        int ends[2];
        checked(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), "socketpair");
        out_read = ends[0];
        out_fd = ends[1];
        break;
    }
    case Stdout::closed: break;
    case Stdout::full: out_fd = checked(::open("/dev/full", O_WRONLY), "open /dev/full"); break;
    case Stdout::terminal: out_fd = ::dup(terminal_side); break;
    }
    int err_ends[2];
    checked(::pipe(err_ends), "pipe");
    if (launch.err == Stderr::reader_gone) {
        ::close(err_ends[0]);
        err_ends[0] = -1;
    }

    std::vector<std::string> words = launch.command.empty() ? program_with(launch.args) : launch.command;
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const pid_t child = checked(::fork(), "fork");
    if (child == 0) {
        // A session of its own: the terminal, if any, becomes its console, and
        // a run that hangs is ended with all it started.
        ::setsid();
        if (terminal_side >= 0) {
            ::ioctl(terminal_side, TIOCSCTTY, 0);
        }
        // Put each stream in place, or leave it closed.
        const auto moved = [](int fd) { return fd < 0 ? -1 : ::fcntl(fd, F_DUPFD, 10); };
        const int in = moved(in_fd);
        const int out = moved(out_fd);
        const int err = moved(err_ends[1]);
        for (const auto& [fd, target] : {std::pair{in, STDIN_FILENO}, {out, STDOUT_FILENO}, {err, STDERR_FILENO}}) {
            if (fd < 0) {
                ::close(target);
            } else {
                ::dup2(fd, target);
            }
        }
        ::closefrom(3);
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGINT, launch.sigint == Sigint::ignored ? SIG_IGN : SIG_DFL);
        sigset_t mask;
        sigemptyset(&mask);
        if (launch.sigint == Sigint::blocked) {
            sigaddset(&mask, SIGINT);
        }
        ::sigprocmask(SIG_SETMASK, &mask, nullptr);
        for (const auto& [name, value] : launch.settings) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    close_all({in_fd, out_fd, err_ends[1], terminal_side});
    const int err_read = err_ends[0];
    for (const int fd : {out_read, err_read, terminal}) {
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
        }
    }

    // Collect output while waiting. The end is the program's exit, not EOF: a
    // helper process it leaves behind may hold the pipes open.
    std::vector<std::string>* records = launch.out == Stdout::records ? &outcome.records : nullptr;
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    bool ready = false;
    int status = 0;
    for (;;) {
        drain(out_read, outcome.out, records);
        drain(err_read, outcome.err);
        drain(terminal, outcome.screen);
        if (!ready && launch.when_ready && outcome.err.find("ready\n") != std::string::npos) {
            ready = true;
            launch.when_ready(child, terminal);
        }
        if (::waitpid(child, &status, WNOHANG) == child) {
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            outcome.timed_out = true;
            ::kill(-child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        pollfd watched[] = {{out_read, POLLIN, 0}, {err_read, POLLIN, 0}, {terminal, POLLIN, 0}};
        ::poll(watched, 3, 20);
    }
    drain(out_read, outcome.out, records);
    drain(err_read, outcome.err);
    drain(terminal, outcome.screen);
    if (out_file >= 0) {
        ::lseek(out_file, 0, SEEK_SET);
        ::fcntl(out_file, F_SETFL, O_NONBLOCK);
        drain(out_file, outcome.out);
    }
    if (in_keep >= 0) {
        checked(::ioctl(in_keep, FIONREAD, &outcome.stdin_left), "FIONREAD");
    }
    close_all({out_read, out_file, err_read, in_hold, in_keep, terminal});
    if (WIFEXITED(status)) {
        outcome.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

std::string hex(std::string_view bytes) {
    std::string text;
    constexpr std::string_view digits = "0123456789ABCDEF";
    for (const unsigned char byte : bytes) {
        text += digits[byte >> 4U];
        text += digits[byte & 15U];
        text += ' ';
    }
    return text;
}

void expect_status(const Outcome& outcome, int status) {
    EXPECT_FALSE(outcome.timed_out) << "the run did not end on its own";
    EXPECT_EQ(outcome.signal, 0) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_status, status);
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
    expect_status(outcome, 0);
    EXPECT_EQ(outcome.err, "") << "standard error: " << hex(outcome.err);
    if (c.output_observable) {
        EXPECT_EQ(hex(outcome.out), hex(expected_line));
    }
    if (c.launch.out == Stdout::records) {
        EXPECT_EQ(outcome.records.size(), 1U) << "the line must reach standard output in one write";
    }
    if (c.launch.in == Stdin::unread_pipe) {
        EXPECT_EQ(outcome.stdin_left, static_cast<int>(unread_input.size())) << "standard input was read";
    }
}

const auto case_name = [](const auto& info) { return info.param.name; };

// The standard inputs a caller may give the program.
std::vector<Case> stdin_cases() {
    return {
        {"stdin_null_device", stdin_is(Stdin::null_device), true},
        {"stdin_closed", stdin_is(Stdin::closed), true},
        {"stdin_empty_file", stdin_is(Stdin::empty_file), true},
        {"stdin_silent_pipe", stdin_is(Stdin::silent_pipe), true},
        {"stdin_unread_pipe", stdin_is(Stdin::unread_pipe), true},
        {"stdin_terminal", stdin_is(Stdin::terminal), true},
    };
}

// Those, the standard outputs and the arguments a caller may give it.
std::vector<Case> byte_cases() {
    std::vector<Case> cases = {
        {"stdout_file", stdout_is(Stdout::file), true},
        {"stdout_pipe", stdout_is(Stdout::pipe), true},
        {"args_many", with_args({"one", "--help", "-h", "/?", "two words", "*"}), true},
        {"args_empty", with_args({"", ""}), true},
        {"args_not_utf8", with_args({"\xFF\xFE", "\xC4", "a\x80z"}), true},
        {"stdout_closed", stdout_is(Stdout::closed), false},
        {"stdout_full", stdout_is(Stdout::full), false},
        {"stdout_reader_gone", stdout_is(Stdout::reader_gone), false},
    };
    for (Case& c : stdin_cases()) {
        cases.push_back(std::move(c));
    }
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Bytes, Run, testing::ValuesIn(byte_cases()), case_name);

// Natively, each write is one record on a record socket.
INSTANTIATE_TEST_SUITE_P(Native, Run, testing::Values(Case{"stdout_records", stdout_is(Stdout::records), true}),
                         case_name);

// The program under strace, with strace's own report on standard error.
Launch traced(std::vector<std::string> strace_options, Launch launch = {}) {
    launch.command = program_with({});
    strace_options.insert(strace_options.begin(), {options.strace, "-f", "-qq"});
    launch.command.insert(launch.command.begin(), strace_options.begin(), strace_options.end());
    return launch;
}

// strace fails the program's write of its line with EINTR and raises the
// signal right there, as a signal that arrives while the line goes out.
Launch signal_at_write(std::string_view signal, Launch launch = {}) {
    return traced({"-o", "/dev/null", "-e", "trace=write,writev", "-e",
                   "inject=write,writev:error=EINTR:signal=" + std::string(signal)},
                  std::move(launch));
}

TEST(Interrupt, EndsTheRunWithStatusTwoAndWritesNothing) {
    const Outcome outcome = run(signal_at_write("INT"));
    expect_status(outcome, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
}

// A parent that blocked or ignored SIGINT keeps it so: the interrupt changes
// nothing, and the run ends as any other whose write failed.
class ParentsChoice : public testing::TestWithParam<Sigint> {};

TEST_P(ParentsChoice, AnInterruptThenDoesNotEndTheRun) {
    Launch launch;
    launch.sigint = GetParam();
    const Outcome outcome = run(signal_at_write("INT", launch));
    expect_status(outcome, 0);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
}
INSTANTIATE_TEST_SUITE_P(Native, ParentsChoice, testing::Values(Sigint::blocked, Sigint::ignored),
                         [](const auto& info) { return info.param == Sigint::blocked ? "blocked" : "ignored"; });

// Every other signal keeps its default action.
struct OtherSignal {
    const char* name;
    int number;
};
void PrintTo(const OtherSignal& s, std::ostream* os) { *os << s.name; }
class OtherSignals : public testing::TestWithParam<OtherSignal> {};

TEST_P(OtherSignals, EndTheRunByTheirDefaultAction) {
    const OtherSignal& signal = GetParam();
    const Outcome outcome = run(signal_at_write(signal.name));
    EXPECT_FALSE(outcome.timed_out);
    EXPECT_EQ(outcome.exit_status, std::nullopt) << "ended with status " << outcome.exit_status.value_or(-1);
    EXPECT_EQ(outcome.signal, signal.number);
    EXPECT_EQ(outcome.out, "");
}
INSTANTIATE_TEST_SUITE_P(Native, OtherSignals,
                         testing::Values(OtherSignal{"HUP", SIGHUP}, OtherSignal{"TERM", SIGTERM},
                                         OtherSignal{"QUIT", SIGQUIT}),
                         case_name);

// Standard input is never read, whatever it is: strace reports every call
// that reads, and there must be none.
class StandardInput : public testing::TestWithParam<Case> {};

TEST_P(StandardInput, IsNeverRead) {
    const Outcome outcome =
        run(traced({"-e", "signal=none", "-e", "trace=read,readv,pread64,preadv,preadv2,recvfrom,recvmsg,recvmmsg"},
                   GetParam().launch));
    expect_status(outcome, 0);
    EXPECT_EQ(outcome.err, "") << "calls that read";
    EXPECT_EQ(hex(outcome.out), hex(expected_line));
}
INSTANTIATE_TEST_SUITE_P(Native, StandardInput, testing::ValuesIn(stdin_cases()), case_name);

// When the platform itself fails at set-up, the run ends with status 1 and
// one line on standard error that says what failed. strace fails the Nth
// call that sets up signal handling.
struct SetupFailure {
    const char* name;
    int call;
    const char* report;
};
void PrintTo(const SetupFailure& f, std::ostream* os) { *os << f.name; }
class PlatformFailure : public testing::TestWithParam<SetupFailure> {};

Launch failing_setup(int call, Launch launch = {}) {
    return traced({"-o", "/dev/null", "-e", "trace=rt_sigaction", "-e",
                   "inject=rt_sigaction:error=EINVAL:when=" + std::to_string(call)},
                  std::move(launch));
}

TEST_P(PlatformFailure, EndsTheRunWithStatusOneAndSaysWhatFailed) {
    const SetupFailure& failure = GetParam();
    const Outcome outcome = run(failing_setup(failure.call));
    expect_status(outcome, 1);
    EXPECT_EQ(outcome.err, std::string("str: ") + failure.report + "\n");
    EXPECT_EQ(outcome.out, "");
}
INSTANTIATE_TEST_SUITE_P(Native, PlatformFailure,
                         testing::Values(SetupFailure{"broken_pipes", 1, "cannot ignore broken pipes"},
                                         SetupFailure{"interrupt_query", 2, "cannot read how interrupts are handled"},
                                         SetupFailure{"interrupt_handler", 3, "cannot install the interrupt handler"}),
                         case_name);

// Broken pipes are ignored first, so that a report to a standard error whose
// reader has gone still ends the run with status 1, not by SIGPIPE.
TEST(BrokenStandardError, AFailureReportStillEndsTheRunWithStatusOne) {
    Launch launch;
    launch.err = Stderr::reader_gone;
    for (const int call : {2, 3}) {
        const Outcome outcome = run(failing_setup(call, launch));
        expect_status(outcome, 1);
        EXPECT_EQ(outcome.out, "");
    }
}

// What a person sees on the terminal: its text without the control sequences
// and carriage returns that the console host adds.
std::string screen_text(const std::string& screen) {
    static const std::regex control_sequence("\x1B\\[[0-?]*[ -/]*[@-~]|\r");
    return std::regex_replace(screen, control_sequence, "");
}

std::string windows_path(std::string_view path) {
    std::string converted = "Z:";
    for (const char c : path) {
        converted += c == '/' ? '\\' : c;
    }
    return converted;
}

// On a console the letters show as written, whatever its code page.
class Console : public testing::TestWithParam<const char*> {};

TEST_P(Console, ShowsTheLettersWhateverTheCodePage) {
    Launch launch;
    launch.in = Stdin::terminal;
    launch.out = Stdout::terminal;
    launch.command = {options.emulator, "cmd", "/c",
                      std::string("chcp ") + GetParam() + " >nul & " + windows_path(options.program)};
    launch.settings = {{"LC_ALL", "C.UTF-8"}}; // the console host writes to the terminal in the locale's encoding
    const Outcome outcome = run(launch);
    expect_status(outcome, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(screen_text(outcome.screen), expected_line) << "as sent: " << hex(outcome.screen);
}
INSTANTIATE_TEST_SUITE_P(CodePages, Console, testing::Values("437", "1252", "65001"),
                         [](const auto& info) { return std::string("cp") + info.param; });

// Console events, aimed at the held program once the layer's handler is in
// place. Ctrl-C and Ctrl-Break end the run at once with status 2; every
// other event is left to the system, whose default handling ends the run
// (with status 0 under wine, STATUS_CONTROL_C_EXIT on Windows); an event
// that the parent chose to ignore lets the run go on.
enum class Then { ends_with_two, left_to_system, goes_on };

struct ConsoleEvent {
    const char* name;
    const char* delivery; // how the held program gets it
    std::function<void(pid_t, int)> deliver = nullptr;
    Stdin in = Stdin::null_device;
    Then then = Then::ends_with_two;
    bool parent_ignores_ctrl_c = false;
};
void PrintTo(const ConsoleEvent& e, std::ostream* os) { *os << e.name; }

class Events : public testing::TestWithParam<ConsoleEvent> {};

TEST_P(Events, EndTheRunAsTheirKindAsks) {
    const ConsoleEvent& event = GetParam();
    Launch launch;
    launch.in = event.in;
    launch.command = {options.emulator, options.held};
    launch.settings = {{"STR_HELD_DELIVERY", event.delivery},
                       {"STR_HELD_IGNORE_CTRL_C", event.parent_ignores_ctrl_c ? "1" : "0"}};
    launch.when_ready = event.deliver;
    const Outcome outcome = run(launch);
    EXPECT_FALSE(outcome.timed_out) << "the run did not end on its own";
    EXPECT_EQ(outcome.signal, 0) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.err, "ready\n");
    switch (event.then) {
    case Then::ends_with_two:
        EXPECT_EQ(outcome.exit_status, 2);
        EXPECT_EQ(outcome.out, "") << "the run went on after the event";
        break;
    case Then::left_to_system:
        EXPECT_NE(outcome.exit_status, 2) << "the layer ended the run itself";
        EXPECT_EQ(outcome.out, "") << "the run went on after the event";
        break;
    case Then::goes_on:
        EXPECT_EQ(outcome.exit_status, 0);
        EXPECT_EQ(outcome.out, "not ended\n");
        break;
    }
}
const ConsoleEvent console_events[] = {
    {.name = "ctrl_c_typed",
     .delivery = "wait",
     .deliver = [](pid_t, int terminal) { ::write(terminal, "\x03", 1); },
     .in = Stdin::terminal},
    {.name = "sigint", .delivery = "wait", .deliver = [](pid_t program, int) { ::kill(program, SIGINT); }},
    {.name = "ctrl_c_generated", .delivery = "generate-ctrl-c", .in = Stdin::terminal},
    // What the system itself does: a thread at kernel32's CtrlRoutine.
    {.name = "ctrl_c", .delivery = "0"},
    {.name = "ctrl_break", .delivery = "1"},
    {.name = "close", .delivery = "2", .then = Then::left_to_system},
    {.name = "logoff", .delivery = "5", .then = Then::left_to_system},
    {.name = "shutdown", .delivery = "6", .then = Then::left_to_system},
    {.name = "ctrl_c_ignored_by_parent", .delivery = "0", .then = Then::goes_on, .parent_ignores_ctrl_c = true},
};
INSTANTIATE_TEST_SUITE_P(Held, Events, testing::ValuesIn(console_events), case_name);

bool parse(std::string_view arg) {
    const auto value = [&](std::string_view name) -> std::optional<std::string_view> {
        if (arg.starts_with(name)) {
            return arg.substr(name.size());
        }
        return std::nullopt;
    };
    if (const auto path = value("--emulator=")) {
        options.emulator = *path;
    } else if (const auto held = value("--held=")) {
        options.held = *held;
    } else if (const auto strace = value("--strace=")) {
        options.strace = *strace;
    } else if (const auto timeout = value("--timeout=")) {
        int seconds = 0;
        if (std::from_chars(timeout->data(), timeout->data() + timeout->size(), seconds).ec != std::errc{}) {
            return false;
        }
        options.timeout = std::chrono::seconds(seconds);
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    int at = 1;
    for (; at < argc && std::string_view(argv[at]) != "--"; ++at) {
        if (!parse(argv[at])) {
            std::fprintf(stderr, "str_e2e: unknown or bad option %s\n", argv[at]);
            return 2;
        }
    }
    if (at + 2 != argc) {
        std::fprintf(stderr, "usage: str_e2e [gtest flags] [OPTION...] -- PROGRAM\n");
        return 2;
    }
    options.program = argv[at + 1];
    return RUN_ALL_TESTS();
}

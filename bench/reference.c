/* The floor for str's job in C: the same handlers, the same 16 bytes in one
 * write, and nothing else, so that str's cost is read against it. */
#include <signal.h>
#include <unistd.h>

static void on_interrupt(int signal) {
    (void)signal;
    _exit(2);
}

int main(void) {
    /* "ağır döyüş\n", byte by byte */
    static const char line[16] = {'\x61', '\xC4', '\x9F', '\xC4', '\xB1', '\x72', '\x20', '\x64',
                                  '\xC3', '\xB6', '\x79', '\xC3', '\xBC', '\xC5', '\x9F', '\x0A'};
    struct sigaction action = {0};
    struct sigaction current;
    sigemptyset(&action.sa_mask);
    action.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &action, 0);
    /* A SIGINT that the parent ignores stays ignored. */
    if (sigaction(SIGINT, 0, &current) == 0 && current.sa_handler != SIG_IGN) {
        action.sa_handler = on_interrupt;
        sigaction(SIGINT, &action, 0);
    }
    (void)!write(1, line, sizeof line);
    _exit(0);
}

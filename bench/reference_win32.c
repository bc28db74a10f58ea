/* The floor for str's job on Windows in C: the same console handler, the same
 * 16 bytes through the console or unchanged to a file or pipe, and nothing
 * else, so that str.exe's size and time are read against it. */
#include <windows.h>

/* Ctrl-C and Ctrl-Break end the run; the other events go on to the system. */
static BOOL WINAPI on_console_event(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        ExitProcess(2);
    }
    return FALSE;
}

int main(void) {
    /* "ağır döyüş\n", byte by byte */
    static const char line[16] = {'\x61', '\xC4', '\x9F', '\xC4', '\xB1', '\x72', '\x20', '\x64',
                                  '\xC3', '\xB6', '\x79', '\xC3', '\xBC', '\xC5', '\x9F', '\x0A'};
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    DWORD written = 0;
    SetConsoleCtrlHandler(on_console_event, TRUE);
    if (GetConsoleMode(output, &mode)) {
        /* A console shows the letters whatever its code page only as UTF-16. */
        WCHAR wide[sizeof line];
        int length = MultiByteToWideChar(CP_UTF8, 0, line, sizeof line, wide, sizeof line);
        WriteConsoleW(output, wide, (DWORD)length, &written, NULL);
    } else {
        WriteFile(output, line, sizeof line, &written, NULL);
    }
    ExitProcess(0);
}

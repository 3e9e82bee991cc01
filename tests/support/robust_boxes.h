// Closing every message box (or dialog) of one caption while a call runs, and noting
// what each said: a fault that the plug-in reports to the user may show a
// box once for every text on the page.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct BoxCloser {
    HANDLE thread;
    std::string caption;
    int button;                            // the command each box is sent
    volatile LONG stop;
    void (*beforeClosing)(void *context);   // run once, before the first box is closed
    void *context;
    CRITICAL_SECTION lock;
    std::vector<std::string> texts;
};

void StartBoxCloser(BoxCloser *closer, const char *caption, int button = IDOK,
                    void (*beforeClosing)(void *) = NULL, void *context = NULL);
// Stops the closer; the texts of the boxes it closed, in order.
std::vector<std::string> StopBoxCloser(BoxCloser *closer);

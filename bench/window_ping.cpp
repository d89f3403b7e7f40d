// How long a window's program leaves it unanswered, seen from outside: pings the window over
// the window manager's protocol (_NET_WM_PING) one at a time, a pause after each answer, and prints a
// line per answer: "<wall-clock ms when sent> <round trip ms>". A program answers a ping only
// when its user-interface thread turns its event loop, so the round trips show its stalls as
// the window sees them, whatever caused them. Runs until killed.
// Usage: window_ping WINDOW_ID [PAUSE_MS]
// (PAUSE_MS, 20, between an answer and the next ping. Each answer costs the program CPU: at 1 ms
// the pings alone keep it from ever going quiet. A stall shows to within the pause.)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
double nowMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
}

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW_ID [PAUSE_MS]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_ping: no display\n");
        return 1;
    }
    const Window window = Window(std::strtoul(argv[1], nullptr, 0));
    const long pauseMs = argc == 3 ? std::max(1L, std::strtol(argv[2], nullptr, 10)) : 20;
    const Window root = DefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    // The answer goes to the root window, to those who listen for its changes (or its children's).
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
    for (unsigned long serial = 1;; ++serial) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(ping);
        event.xclient.data.l[1] = long(serial); // stands for the timestamp: matches the answer
        event.xclient.data.l[2] = long(window);
        const double sentWall = nowMs(CLOCK_REALTIME);
        const double sent = nowMs(CLOCK_MONOTONIC);
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
        for (bool answered = false; !answered;) {
            while (!answered && XPending(display)) {
                XEvent reply;
                XNextEvent(display, &reply);
                answered = reply.type == ClientMessage && reply.xclient.message_type == protocols
                           && Atom(reply.xclient.data.l[0]) == ping && (unsigned long)reply.xclient.data.l[1] == serial;
            }
            if (!answered) {
                pollfd fd{ConnectionNumber(display), POLLIN, 0};
                poll(&fd, 1, 1000);
            }
        }
        std::printf("%.3f %.3f\n", sentWall, nowMs(CLOCK_MONOTONIC) - sent);
        std::fflush(stdout);
        const timespec pause{pauseMs / 1000, pauseMs % 1000 * 1000000};
        nanosleep(&pause, nullptr);
    }
}

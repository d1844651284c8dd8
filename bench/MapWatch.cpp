// Starts a program and prints the whole milliseconds from just before its exec to the X
// server's first MapNotify of a top-level window, and its pid: "MS PID". Then waits for the
// program to end and ends with its exit status.
// Polling for a visible window from a shell costs a process start a try, several
// milliseconds; the server's own event does not.
// Usage: zorvy-mapwatch PROGRAM [ARGUMENTS...]   (on a display with no window manager and
// no other client mapping windows; the program's standard output goes to standard error)

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

constexpr int TimeoutMs = 20000;

double nowMs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Disconnect
{
    void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: zorvy-mapwatch PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, nullptr));
    xcb_connection_t *c = connection.get();
    if (xcb_connection_has_error(c)) {
        std::fputs("zorvy-mapwatch: cannot open the display\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that no map can come between the start and the selection taking effect.
    if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error {
            xcb_request_check(
                c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask)),
            &std::free}) {
        std::fputs("zorvy-mapwatch: cannot watch the root window\n", stderr);
        return 1;
    }

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("zorvy-mapwatch: fork");
        return 1;
    }
    if (pid == 0) {
        close(xcb_get_file_descriptor(c));
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[1], argv + 1);
        std::perror("zorvy-mapwatch: exec");
        _exit(127);
    }

    pollfd watched {xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped) {
                std::printf("%.0f %d\n", nowMs() - start, int(pid));
                std::fflush(stdout);
                int status = 0;
                waitpid(pid, &status, 0);
                return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
            }
        }
        if (xcb_connection_has_error(c))
            break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fputs("zorvy-mapwatch: the program ended without showing a window\n", stderr);
            return 1;
        }
        if (nowMs() - start > TimeoutMs) {
            std::fputs("zorvy-mapwatch: no window within 20 s\n", stderr);
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            return 1;
        }
        poll(&watched, 1, 50);
    }
    std::fputs("zorvy-mapwatch: the display connection broke\n", stderr);
    kill(pid, SIGTERM);
    return 1;
}

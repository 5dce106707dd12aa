// Starts a program in a folder and measures from outside what its user waits
// for, on the X display:
// - mapped: the time from the start of the process until its first top-level
//   window is mapped;
// - drawn: the time until that window's first complete picture is on the
//   screen: the last drawing into it (as the X server's DAMAGE extension
//   reports it) before it stands idle; and the time of the last drawing of
//   the whole window, so that a part drawn after the window's picture (a
//   label filled in later) shows as the time between the two;
// - the process's resident memory (VmRSS) and peak (VmHWM) once the window
//   has stood idle, without drawing, for a while (--idle-ms, 300 by default),
//   how much it has read by then through read(2) and the like, and the
//   processor time its main thread (the window's) has taken by then, which
//   other programs' load changes far less than the time that passes, and how
//   long that thread was ready to run but waited for a processor (queued).
// It then closes the window as a window manager's close box does (a
// WM_DELETE_WINDOW message) and waits for the program to end; a program that
// has not ended 3 s later gets SIGTERM, then SIGKILL. It ends no process but
// the one it started.
//
// It blocks on the X connection instead of polling, so it takes no processor
// time from the program while that starts, and it treats every program alike.
// It speaks to the X server through plain XCB, so it needs no X library
// beyond those that Qt's development package brings.
//
// usage: startup_probe [--idle-ms N] [--timeout-ms N] FOLDER PROGRAM [ARG...]
// Prints one line: "mapped_ms=M whole_drawn_ms=W drawn_ms=D cpu_ms=C
// queued_ms=Q rss_kib=R hwm_kib=P read_kib=B exit=E" (E is the exit code, or
// "signal-N"); whole_drawn_ms and drawn_ms are -1 when the server has no
// DAMAGE extension, cpu_ms, queued_ms and read_kib -1 when the kernel does
// not tell.

#include <X11/extensions/damagewire.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

volatile sig_atomic_t gChild = 0;

double NowMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void SleepMs(double ms)
{
    timespec wait {};
    wait.tv_sec = static_cast<time_t>(ms / 1e3);
    wait.tv_nsec = static_cast<long>((ms - static_cast<double>(wait.tv_sec) * 1e3) * 1e6);
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) { }
}

// Stopped itself, the probe stops the program it started and nothing else.
void StopChild(int signalNumber)
{
    if (gChild > 0)
        kill(gChild, SIGKILL);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> Owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t* x, std::string_view name)
{
    const auto reply = Owned(xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

long WindowPid(xcb_connection_t* x, xcb_window_t window, xcb_atom_t netWmPid)
{
    const auto reply = Owned(xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32
        || xcb_get_property_value_length(reply.get()) != 4)
        return -1;
    std::uint32_t pid = 0;
    std::memcpy(&pid, xcb_get_property_value(reply.get()), sizeof pid);
    return static_cast<long>(pid);
}

// The DAMAGE extension, which XCB's core library does not wrap: the two
// requests the probe needs, sent raw.
class DamageWatch {
public:
    explicit DamageWatch(xcb_connection_t* x)
        : x_(x)
    {
        const xcb_query_extension_reply_t* data = xcb_get_extension_data(x_, &extension_);
        if (!data || !data->present)
            return;
        firstEvent_ = data->first_event;
        // The server takes no other DAMAGE request before this one.
        struct {
            std::uint8_t major, minor;
            std::uint16_t length;
            std::uint32_t clientMajor, clientMinor;
        } request { 0, 0, 0, 1, 1 };
        const xcb_protocol_request_t kind { 2, &extension_, X_DamageQueryVersion, 0 };
        const unsigned sequence = Send(&request, sizeof request, kind);
        xcb_generic_error_t* error = nullptr;
        std::free(xcb_wait_for_reply(x_, sequence, &error));
        available_ = !error;
        std::free(error);
    }

    bool Available() const { return available_; }

    // Reports every drawing into `window` from now on.
    void Watch(xcb_window_t window)
    {
        struct {
            std::uint8_t major, minor;
            std::uint16_t length;
            std::uint32_t damage, drawable;
            std::uint8_t level, pad[3];
        } request { 0, 0, 0, xcb_generate_id(x_), window, XDamageReportRawRectangles, {} };
        const xcb_protocol_request_t kind { 2, &extension_, X_DamageCreate, 1 };
        Send(&request, sizeof request, kind);
    }

    // The window drawn into and the rectangle drawn, when `event` is a damage
    // report.
    bool IsDrawing(const xcb_generic_event_t* event, xcb_window_t& window, xcb_rectangle_t& area) const
    {
        if (!available_ || (event->response_type & 0x7f) != firstEvent_ + XDamageNotify)
            return false;
        const auto* bytes = reinterpret_cast<const char*>(event);
        std::memcpy(&window, bytes + 4, sizeof window); // the drawable
        std::memcpy(&area, bytes + 16, sizeof area);
        return true;
    }

private:
    unsigned Send(void* request, std::size_t size, const xcb_protocol_request_t& kind)
    {
        iovec parts[4] {};
        parts[2].iov_base = request;
        parts[2].iov_len = size;
        parts[3].iov_len = -size & 3;
        return xcb_send_request(x_, 0, parts + 2, &kind);
    }

    xcb_connection_t* x_;
    xcb_extension_t extension_ { "DAMAGE", 0 };
    std::uint8_t firstEvent_ = 0;
    bool available_ = false;
};

// VmRSS and VmHWM of a process and the bytes it has read (rchar), in KiB,
// and the processor time of its main thread.
struct ProcessUsage {
    long rssKiB = -1;
    long hwmKiB = -1;
    long readKiB = -1;
    double mainThreadCpuMs = -1;
    double mainThreadQueuedMs = -1; // ready to run, waiting for a processor
};

ProcessUsage ReadUsage(pid_t pid)
{
    ProcessUsage usage;
    const std::string folder = "/proc/" + std::to_string(pid);
    std::ifstream status(folder + "/status");
    std::string field;
    while (status >> field) {
        if (field == "VmRSS:")
            status >> usage.rssKiB;
        else if (field == "VmHWM:")
            status >> usage.hwmKiB;
    }
    std::ifstream io(folder + "/io");
    while (io >> field) {
        long long bytes = 0;
        if (field == "rchar:" && io >> bytes)
            usage.readKiB = static_cast<long>(bytes / 1024);
    }
    // The first figure is the main thread's time on a processor, in ns: to
    // the nanosecond, where /proc/PID/stat counts in ticks of 10 ms. The
    // second is its time ready to run, waiting for one.
    std::ifstream scheduled(folder + "/schedstat");
    long long runNs = 0;
    long long waitNs = 0;
    if (scheduled >> runNs >> waitNs) {
        usage.mainThreadCpuMs = static_cast<double>(runNs) / 1e6;
        usage.mainThreadQueuedMs = static_cast<double>(waitNs) / 1e6;
    }
    return usage;
}

// Waits up to `ms` for the child to end; returns whether it did.
bool WaitForExit(pid_t child, double ms, int& status)
{
    const double deadline = NowMs() + ms;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return true;
        if (done < 0 && errno != EINTR)
            return false;
        if (NowMs() >= deadline)
            return false;
        SleepMs(2);
    }
}

std::string ExitText(int status)
{
    if (WIFEXITED(status))
        return std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal-" + std::to_string(WTERMSIG(status));
    return "unknown";
}

// Ends the child for good, when a polite close has failed or is not possible.
std::string EndChild(pid_t child)
{
    int status = 0;
    kill(child, SIGTERM);
    if (!WaitForExit(child, 2000, status)) {
        kill(child, SIGKILL);
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    }
    gChild = 0;
    return ExitText(status);
}

int Usage()
{
    std::fprintf(stderr,
        "usage: startup_probe [--idle-ms N] [--timeout-ms N] FOLDER PROGRAM [ARG...]\n"
        "Starts PROGRAM in FOLDER on $DISPLAY, prints the time until its window is mapped\n"
        "and drawn and its resident memory N ms (default 300) later, then closes it.\n");
    return 2;
}

bool ParseMs(const char* text, double& ms)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || value < 0 || value > 600000)
        return false;
    ms = value;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    double idleMs = 300;
    double timeoutMs = 20000;
    int first = 1;
    while (first + 1 < argc && std::string_view(argv[first]).starts_with("--")) {
        const std::string_view option = argv[first];
        double* target = option == "--idle-ms" ? &idleMs : option == "--timeout-ms" ? &timeoutMs : nullptr;
        if (!target || !ParseMs(argv[first + 1], *target))
            return Usage();
        first += 2;
    }
    if (argc - first < 2)
        return Usage();
    const char* folder = argv[first];
    std::vector<char*> programArgs(argv + first + 1, argv + argc);
    programArgs.push_back(nullptr);

    int screenNumber = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x)) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "startup_probe: cannot open the X display \"%s\"\n", name ? name : "");
        return 1;
    }
    fcntl(xcb_get_file_descriptor(x), F_SETFD, FD_CLOEXEC);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t netWmPid = Atom(x, "_NET_WM_PID");
    const xcb_atom_t wmProtocols = Atom(x, "WM_PROTOCOLS");
    const xcb_atom_t wmDeleteWindow = Atom(x, "WM_DELETE_WINDOW");
    DamageWatch damage(x);
    if (!damage.Available())
        std::fprintf(
            stderr, "startup_probe: the X server has no DAMAGE extension; drawn_ms is not measured\n");
    // Every window created or mapped as a child of the root reports here.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr)); // a round trip

    signal(SIGINT, StopChild);
    signal(SIGTERM, StopChild);
    signal(SIGHUP, StopChild);

    const double start = NowMs();
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "startup_probe: cannot start a process: %s\n", std::strerror(errno));
        return 1;
    }
    if (child == 0) {
        if (chdir(folder) != 0) {
            std::fprintf(stderr, "startup_probe: cannot enter %s: %s\n", folder, std::strerror(errno));
            _exit(126);
        }
        execvp(programArgs[0], programArgs.data());
        std::fprintf(stderr, "startup_probe: cannot start %s: %s\n", programArgs[0], std::strerror(errno));
        _exit(127);
    }
    gChild = child;

    // Wait for the child's first top-level window to be mapped, then for it
    // to stand idle. Each new top-level window is watched for drawing from
    // its creation on, before anyone can know whose it is.
    xcb_window_t window = XCB_WINDOW_NONE;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    double mappedMs = -1;
    double wholeDrawnMs = -1;
    double drawnMs = -1;
    const double deadline = start + timeoutMs;
    for (;;) {
        xcb_flush(x);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const double now = NowMs() - start;
            xcb_window_t drawnInto = XCB_WINDOW_NONE;
            switch (event->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (damage.Available() && !created->override_redirect)
                    damage.Watch(created->window);
                break;
            }
            case XCB_MAP_NOTIFY: {
                const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (window == XCB_WINDOW_NONE && !mapped->override_redirect
                    && WindowPid(x, mapped->window, netWmPid) == child) {
                    window = mapped->window;
                    mappedMs = now;
                    const auto geometry
                        = Owned(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr));
                    if (geometry) {
                        width = geometry->width;
                        height = geometry->height;
                    }
                }
                break;
            }
            default: {
                xcb_rectangle_t area {};
                if (window != XCB_WINDOW_NONE && damage.IsDrawing(event, drawnInto, area)
                    && drawnInto == window) {
                    if (area.x == 0 && area.y == 0 && area.width == width && area.height == height)
                        wholeDrawnMs = now;
                    drawnMs = now;
                }
                break;
            }
            }
            std::free(event);
        }
        // Idle: mapped, drawn (when that can be seen), and nothing drawn since.
        const double quietSince = std::max(mappedMs, drawnMs);
        const bool drawn = drawnMs >= 0 || !damage.Available();
        if (mappedMs >= 0 && drawn && NowMs() - start - quietSince >= idleMs)
            break;

        if (xcb_connection_has_error(x)) {
            std::fprintf(stderr, "startup_probe: lost the X display\n");
            EndChild(child);
            return 1;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            gChild = 0;
            std::fprintf(stderr, "startup_probe: %s ended (exit %s) before its window stood idle\n",
                programArgs[0], ExitText(status).c_str());
            return 1;
        }
        const double now = NowMs();
        if (now >= deadline) {
            std::fprintf(stderr, "startup_probe: %s showed no window that stood idle within %.0f ms\n",
                programArgs[0], timeoutMs);
            EndChild(child);
            return 1;
        }
        // Wake for the X connection, at the end of the idle time, or now and
        // then to see whether the child has died.
        double wait = std::min(deadline - now, 50.0);
        if (mappedMs >= 0 && drawn)
            wait = std::min(wait, start + quietSince + idleMs - now);
        pollfd connection { xcb_get_file_descriptor(x), POLLIN, 0 };
        poll(&connection, 1, std::max(1, static_cast<int>(wait + 0.999)));
    }

    const ProcessUsage usage = ReadUsage(child);

    xcb_client_message_event_t close {};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = window;
    close.type = wmProtocols;
    close.data.data32[0] = wmDeleteWindow;
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    xcb_flush(x);
    int status = 0;
    std::string exitText;
    if (WaitForExit(child, 3000, status)) {
        gChild = 0;
        exitText = ExitText(status);
    } else {
        exitText = EndChild(child);
    }
    xcb_disconnect(x);

    std::printf("mapped_ms=%.3f whole_drawn_ms=%.3f drawn_ms=%.3f cpu_ms=%.3f queued_ms=%.3f rss_kib=%ld hwm_kib=%ld "
                "read_kib=%ld exit=%s\n",
        mappedMs, wholeDrawnMs, drawnMs, usage.mainThreadCpuMs, usage.mainThreadQueuedMs, usage.rssKiB, usage.hwmKiB,
        usage.readKiB,
        exitText.c_str());
    return 0;
}

#include "mounted_card.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// card_image.sh's exit status where this machine cannot mount a card.
constexpr int kCannotMountHere = 77;

// File actions for posix_spawn, freed when they go.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    void Duplicate(int from, int to) { posix_spawn_file_actions_adddup2(&actions_, from, to); }
    void Open(int fd, const char* path, int flags)
    {
        posix_spawn_file_actions_addopen(&actions_, fd, path, flags, 0);
    }
    const posix_spawn_file_actions_t* Get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// Runs `arguments` (the program looked up in PATH) and waits for it to end.
// Its exit status; -1 when it could not be started or was killed.
int Run(const std::vector<std::string>& arguments, const SpawnActions& actions)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions.Get(), nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs card_image.sh with `arguments`; its exit status, and what it wrote
// in `output`. The output goes to a file in memory rather than a pipe, which
// the FUSE programs it starts might keep open.
int RunCardImage(const std::vector<std::string>& arguments, std::string& output)
{
    std::vector<std::string> command { "bash", CARD_IMAGE_SCRIPT };
    command.insert(command.end(), arguments.begin(), arguments.end());
    const int log = memfd_create("card_image.sh output", MFD_CLOEXEC);
    if (log < 0) {
        output = std::string("no file for card_image.sh's output: ") + std::strerror(errno);
        return -1;
    }
    SpawnActions actions;
    actions.Open(0, "/dev/null", O_RDONLY);
    actions.Duplicate(log, 1);
    actions.Duplicate(log, 2);
    const int status = Run(command, actions);
    output.clear();
    char block[4096];
    for (off_t offset = 0;;) {
        const ssize_t read = pread(log, block, sizeof block, offset);
        if (read <= 0)
            break;
        output.append(block, static_cast<std::size_t>(read));
        offset += read;
    }
    close(log);
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    if (status < 0 && output.empty())
        output = "card_image.sh did not run to its end";
    return status;
}

} // namespace

const char* FormatName(CardFormat format)
{
    switch (format) {
    case CardFormat::Fat32:
        return "fat32";
    case CardFormat::Fat16:
        return "fat16";
    case CardFormat::ExFat:
        return "exfat";
    }
    return "?";
}

MountedCard::~MountedCard()
{
    Remove();
}

MountedCard::Outcome MountedCard::Mount(CardFormat format)
{
    if (!folder_.empty()) {
        message_ = "a MountedCard mounts one card only";
        return Outcome::Failed;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "card_image.XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        message_ = "no temporary folder: " + std::string(std::strerror(errno));
        return Outcome::Failed;
    }
    folder_ = folder;

    // The guard, in a session of its own (setsid --fork), out of reach of
    // whatever kills this process, reads from a pipe whose writing end only
    // this process holds (closed on exec: no program started here has it).
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0) {
        message_ = "no pipe for the card's guard: " + std::string(std::strerror(errno));
        Remove();
        return Outcome::Failed;
    }
    SpawnActions actions;
    actions.Duplicate(pipe[0], 0);
    actions.Open(1, "/dev/null", O_WRONLY);
    actions.Open(2, "/dev/null", O_WRONLY);
    const int started
        = Run({ "setsid", "--fork", "bash", CARD_IMAGE_SCRIPT, "guard", folder_.string() }, actions);
    close(pipe[0]);
    guard_ = pipe[1];
    if (started != 0) {
        message_ = "the card's guard did not start (setsid, from util-linux)";
        Remove();
        return Outcome::Failed;
    }

    const int status = RunCardImage({ "mount", FormatName(format), folder_.string() }, message_);
    if (status != 0) {
        if (message_.empty())
            message_ = "card_image.sh mount ended with exit status " + std::to_string(status);
        return status == kCannotMountHere ? Outcome::Unavailable : Outcome::Failed;
    }
    root_ = folder_ / "card";
    image_ = folder_ / "card.img";
    return Outcome::Mounted;
}

void MountedCard::Unmount()
{
    if (folder_.empty())
        return;
    std::string output;
    if (RunCardImage({ "unmount", folder_.string() }, output) != 0)
        ADD_FAILURE() << "unmounting the card in " << folder_ << " failed: " << output;
}

void MountedCard::Remove()
{
    if (!folder_.empty()) {
        std::string output;
        if (RunCardImage({ "remove", folder_.string() }, output) != 0)
            ADD_FAILURE() << "removing the card in " << folder_ << " failed: " << output;
        // The folder is still there, empty, when card_image.sh was never given it.
        std::error_code ignored;
        std::filesystem::remove(folder_, ignored);
        folder_.clear();
        root_.clear();
        image_.clear();
    }
    if (guard_ >= 0) {
        close(guard_);
        guard_ = -1;
    }
}

void MountCardOrSkip(MountedCard& card, CardFormat format)
{
    switch (card.Mount(format)) {
    case MountedCard::Outcome::Mounted:
        return;
    case MountedCard::Outcome::Unavailable:
        GTEST_SKIP() << "no " << FormatName(format) << " card: " << card.Message();
    case MountedCard::Outcome::Failed:
        FAIL() << "mounting a " << FormatName(format) << " card failed: " << card.Message();
    }
}

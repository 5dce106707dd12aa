// Also the test program's main: the tests, or the part a child was started
// for.
#include "child_process_windows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string_view>

namespace {

constexpr std::string_view kChildOption = "--child=";
constexpr DWORD kChildTimeoutMs = 60000;
constexpr int kChildStartAttempts = 3;
constexpr DWORD kChildStartPauseMs = 200;

std::map<std::string, ChildPart>& Parts()
{
    static std::map<std::string, ChildPart> parts;
    return parts;
}

std::wstring ThisProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// Runs the part named in `option` (NAME:ARGUMENT): its exit code.
int RunPart(std::string_view option)
{
    const std::size_t colon = option.find(':');
    const std::string name(option.substr(0, colon));
    const std::string argument(colon == std::string_view::npos ? "" : option.substr(colon + 1));
    const auto part = Parts().find(name);
    if (part == Parts().end()) {
        std::fprintf(stderr, "no child part named %s\n", name.c_str());
        return 2;
    }
    return part->second(argument);
}

} // namespace

ChildPartRegistration::ChildPartRegistration(const char* name, ChildPart part)
{
    Parts()[name] = part;
}

std::optional<DWORD> RunChildPart(
    const std::string& name, const std::string& argument, const std::filesystem::path& folder)
{
    const std::wstring program = ThisProgram();
    const std::string option = std::string(kChildOption) + name + ":" + argument;
    // Names and arguments of parts are ASCII, with no spaces or quotes.
    std::wstring commandLine = L"\"" + program + L"\" " + std::wstring(option.begin(), option.end());
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child {};
    // Under Wine a child has failed to start at once, now and then, while
    // other test programs started theirs; the part is what the test is about.
    bool started = false;
    for (int attempt = 1; attempt <= kChildStartAttempts && !started; ++attempt) {
        started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
            folder.c_str(), &startup, &child);
        if (!started) {
            std::fprintf(stderr, "starting the child %s failed (error %lu, attempt %d of %d)\n", option.c_str(),
                GetLastError(), attempt, kChildStartAttempts);
            if (attempt < kChildStartAttempts)
                Sleep(kChildStartPauseMs);
        }
    }
    if (!started)
        return std::nullopt;
    CloseHandle(child.hThread);
    std::optional<DWORD> exitCode;
    DWORD code = 0;
    const DWORD waited = WaitForSingleObject(child.hProcess, kChildTimeoutMs);
    if (waited == WAIT_OBJECT_0 && GetExitCodeProcess(child.hProcess, &code)) {
        exitCode = code;
    } else {
        std::fprintf(stderr, "the child %s did not end (wait %lu, error %lu)\n", option.c_str(), waited,
            GetLastError());
        TerminateProcess(child.hProcess, 1);
    }
    CloseHandle(child.hProcess);
    return exitCode;
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]).starts_with(kChildOption))
        return RunPart(std::string_view(argv[1]).substr(kChildOption.size()));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

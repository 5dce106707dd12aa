#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <windows.h>

// A part of a test that ends its own process, as a program killed part-way
// does, run in a child process so that the test can look at what it left:
// the test program started again with --child=NAME:ARGUMENT, which the
// program's main (child_process_windows.cpp) hands to the part registered
// under NAME instead of running the tests. Windows has no fork(); the child
// starts afresh and finds its part by name.

// A part: what it returns is the child's exit code.
using ChildPart = int (*)(const std::string& argument);

// Registers `part` under `name`; for an object at namespace scope in the
// test's own source file.
class ChildPartRegistration {
public:
    ChildPartRegistration(const char* name, ChildPart part);
};

// Runs the part `name` with `argument` in a child started in `folder`, and
// waits for it to end: its exit code, or nothing when it could not be started
// in three tries or did not end within a minute (it is ended then); why goes
// to the standard error.
std::optional<DWORD> RunChildPart(
    const std::string& name, const std::string& argument, const std::filesystem::path& folder);

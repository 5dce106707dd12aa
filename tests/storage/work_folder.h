#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "save_outcome.h"

// A fresh folder for each test, the working directory while the test runs,
// as the program's is when it saves config.txt next to itself.
class WorkFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& Folder() const { return folder_; }
    // Writes `bytes` as the file `name` in the folder.
    void PutFile(const std::filesystem::path& name, const std::string& bytes) const;
    // The bytes of the file `name` in the folder, or "<missing>".
    std::string ReadFile(const std::filesystem::path& name) const;
    // The names of everything in the folder, hidden ones too, in order.
    std::vector<std::string> Files() const;

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

void PrintTo(SaveOutcome outcome, std::ostream* os);

// UTF-8 in a std::string, which the test's messages can show.
std::string Utf8(const std::u8string& text);

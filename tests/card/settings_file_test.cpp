// What the check says of the settings file itself: its name, the names that
// were probably meant, and what a load found in it.
#include "settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "work_folder.h"

namespace {

TEST(SettingsFileName, TheViewerReadsConfigTxtInAnyLetterCase)
{
    // Matching looks at the whole name and forgives only letter case. Each name in the second list
    // has characters added, lost or replaced, down to a single space at the end, and is turned
    // down.
    for (const char* name : { "config.txt", "CONFIG.TXT", "Config.Txt" }) {
        EXPECT_TRUE(IsViewersFileName(name)) << name;
        EXPECT_TRUE(FileNameFindings(name).empty()) << name;
    }
    for (const char* name : { "config (1).txt", "config.txt.txt", "settings.txt", "config.txt ", "onfig.txt" })
        EXPECT_FALSE(IsViewersFileName(name)) << name;
    const std::vector<Finding> findings = FileNameFindings("config (1).txt");
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].text, "The viewer reads config.txt; this file is named config (1).txt");
    EXPECT_TRUE(findings[0].needsAttention);
    // A line break in a file name comes out as a question mark, so the finding stays on one line
    // of output.
    EXPECT_EQ(FileNameFindings("a\nb.txt")[0].text, "The viewer reads config.txt; this file is named a?b.txt");
}

TEST(SettingsFileName, NamesProbablyMeantAsConfigTxt)
{
    // Each of these names begins with "config" in some letter case and holds ".txt" further on.
    // The names turned down below lack one or the other: "my config.txt" begins differently,
    // "config.md" has no ".txt". The viewer's own name counts as meant too.
    for (const char* name : { "config (1).txt", "config.txt.txt", "Config.txt", "CONFIG.TXT", "config-old.txt",
             "config.txt.bak", "configuration.txt" })
        EXPECT_TRUE(LooksMeantAsConfig(name)) << name;
    for (const char* name : { "settings.txt", "my config.txt", "config", "config.md", "MP3", "readme.txt" })
        EXPECT_FALSE(LooksMeantAsConfig(name)) << name;
}

class SettingsFileFolderTest : public WorkFolderTest { };

TEST_F(SettingsFileFolderTest, ListsTheNamesMeantAndTheNameAsListed)
{
    // The files are made in the reverse of the order expected below. The vectors are compared
    // element by element, so the order counts as well: a space sorts before a dot, which puts
    // "config (1).txt" first.
    for (const char* name : { "config.txt.txt", "config (1).txt", "notes.txt" })
        PutFile(name, "x");

    EXPECT_EQ(NamesMeantAsConfig(Folder()), (std::vector<std::string> { "config (1).txt", "config.txt.txt" }));
    EXPECT_EQ(ListedName(Folder() / "config (1).txt"), "config (1).txt");
    // A file that is not there keeps the name it was given.
    EXPECT_EQ(ListedName(Folder() / "gone.txt"), "gone.txt");
}

#ifndef _WIN32
TEST_F(SettingsFileFolderTest, TheNameAsListedWhenTypedInOtherLetters)
{
    // Where the file system tells letter case apart, nothing opens under the name typed below, so
    // the right answer can only come from the folder's listing.
    PutFile("Config.TXT", "x");
    // As on a FAT card, where the name typed opens the file listed.
    EXPECT_EQ(ListedName(Folder() / "config.txt"), "Config.TXT");
}
#endif

// Builds the result of a load by hand, without a file: each character of `keys` becomes one line
// with the value 1, in the order given. "ABB" gives a line for A and two for B.
ConfigFileRead Read(bool separator, const std::string& keys, LineEnds ends = LineEnds::CrOrCrLf)
{
    ConfigFileRead read;
    read.outcome = ReadOutcome::Read;
    read.separatorFound = separator;
    read.lineEnds = ends;
    for (const char key : keys)
        read.valueLines.push_back({ key, "1" });
    return read;
}

// Checks on the way that each finding asks for attention. EXPECT lets the loop go on after a
// failure, so the caller still gets the whole list to compare.
std::vector<std::string> Texts(const std::vector<Finding>& findings)
{
    std::vector<std::string> texts;
    for (const Finding& finding : findings) {
        EXPECT_TRUE(finding.needsAttention) << finding.text;
        texts.push_back(finding.text);
    }
    return texts;
}

TEST(LoadFindings, SayWhatTheLoadFoundInTheFile)
{
    using Texts_ = std::vector<std::string>;
    // The texts must match in number and order: line ends first, then missing keys, then repeated
    // ones. Without a separator that finding stands alone, though no key has a line. In "AGBCDEF"
    // the unknown G gets no finding of its own; only H is reported.
    const struct {
        const char* name;
        ConfigFileRead read;
        Texts_ texts;
    } cases[] = {
        { "as written", Read(true, "ABCDEFH"), {} },
        { "another order", Read(true, "HFEDCBA"), {} },
        { "LF line ends", Read(true, "ABCDEFH", LineEnds::Lf),
            { "config.txt's lines end in LF only; the viewer needs CR LF, which a save writes" } },
        { "no separator", Read(false, ""), { "config.txt holds no settings: no line starts with \"-\"" } },
        { "two missing", Read(true, "BCDEF"), { "config.txt has no line for A, H" } },
        { "unknown keys count as lines", Read(true, "AGBCDEF"), { "config.txt has no line for H" } },
        { "twice, and so one missing", Read(true, "ABBCDEF"),
            { "config.txt has no line for H", "config.txt has more than one line for B" } },
        { "all of it", Read(true, "AACCDE", LineEnds::Lf),
            { "config.txt's lines end in LF only; the viewer needs CR LF, which a save writes",
                "config.txt has no line for B, F, H", "config.txt has more than one line for A, C" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Texts(LoadFindings("config.txt", c.read)), c.texts) << c.name;
}

} // namespace

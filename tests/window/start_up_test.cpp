// The window as the user first sees it: the defaults after the interlocks and
// limits have run once, or the settings of the config.txt found in the
// working directory.
#include <QApplication>
#include <QFont>
#include <QPushButton>

#include <ostream>
#include <sstream>

#include "edit_field.h"
#include "window_fixture.h"

namespace {

const char* const kControls[] = {
    "Button1",
    "Edit1",
    "Label1",
    "Button2",
    "RadioButton1",
    "RadioButton2",
    "Label3",
    "Edit2",
    "CheckBox1",
    "Label5",
    "Edit3",
    "CheckBox2",
    "Label7",
    "Edit4",
    "Label8",
    "Edit5",
    "CheckBox3",
    "CheckBox4",
    "CheckBox5",
    "Image1",
    "Image2",
    "Image3",
    "Image4",
    "Edit6",
    "Label4",
    "Label6",
    "Button3",
    "Button4",
};
const char* const kBoxes[]
    = { "CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "RadioButton1", "RadioButton2" };

bool Lists(const std::string& names, const std::string& name)
{
    std::istringstream words(names);
    for (std::string word; words >> word;)
        if (word == name)
            return true;
    return false;
}

struct StartUpCase {
    const char* name;
    // What lies in the working directory as config.txt: a fixture file, a
    // folder, or nothing.
    enum { Nothing, File, Folder } config;
    const char* fixture;
    WindowState valuesAndTexts;
    std::string ticked;
    std::string disabled;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const StartUpCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string Flag(bool set)
{
    return set ? "1" : "0";
}

// Every control of the window, enabled unless listed as disabled, ticked
// exactly when listed as ticked; neither status picture is shown yet.
WindowState Expected(const StartUpCase& start)
{
    WindowState state = start.valuesAndTexts;
    for (const char* control : kControls) {
        const std::string name = control;
        state[name + ".enabled"] = Flag(!Lists(start.disabled, name));
        state[name + ".visible"] = Flag(name != "Image3" && name != "Image4");
    }
    for (const char* box : kBoxes)
        state[std::string(box) + ".ticked"] = Flag(Lists(start.ticked, box));
    return state;
}

// The defaults after the interlocks and the field limits have run once: the
// interval limit turns 0 into 5, which then forces the fixed-interval mode.
const WindowState kDefaults = {
    { "AmountOfSlides", "10" },
    { "FadeInOut", "1" },
    { "LampOffDelay", "0" },
    { "ReturnToFirst", "0" },
    { "FixedInterval", "5" },
    { "Mp3Enabled", "0" },
    { "AudioVolume", "25" },
    { "DrumSize", "10" },
    { "ConfigPath", "" },
    { "NewConfig", "0" },
    { "Loading", "0" },
    { "Edit1.text", "?" },
    { "Edit2.text", "10" },
    { "Edit3.text", "0" },
    { "Edit4.text", "0" },
    { "Edit5.text", "5" },
    { "Edit6.text", "25" },
    { "Label6.text", "Not loaded" },
};
const char* const kDefaultTicks = "CheckBox1 CheckBox4 CheckBox5 RadioButton1";
const char* const kDefaultDisabled = "Edit1 Edit3 Edit4 Edit6 CheckBox2 CheckBox5 Label4 Label5 Label7";

const StartUpCase kStartUps[] = {
    { "NoConfig", StartUpCase::Nothing, nullptr, kDefaults, kDefaultTicks, kDefaultDisabled },
    // Only a file counts.
    { "ConfigIsAFolder", StartUpCase::Folder, nullptr, kDefaults, kDefaultTicks, kDefaultDisabled },
    // A=10, B=1, C=60, D=0, E=0, F=0, H=25: no fixed interval, so nothing
    // forces the lamp or the return, and the file's values stand as read.
    { "ConfigNextToProgram", StartUpCase::File, "config_defaults.txt",
        {
            { "AmountOfSlides", "10" },
            { "FadeInOut", "1" },
            { "LampOffDelay", "60" },
            { "ReturnToFirst", "0" },
            { "FixedInterval", "0" },
            { "Mp3Enabled", "0" },
            { "AudioVolume", "25" },
            { "DrumSize", "10" },
            { "ConfigPath", "config.txt" },
            { "NewConfig", "0" },
            { "Loading", "0" },
            { "Edit1.text", "config.txt" },
            { "Edit2.text", "10" },
            { "Edit3.text", "60" },
            { "Edit4.text", "0" },
            { "Edit5.text", "0" },
            { "Edit6.text", "25" },
            { "Label6.text", "Loaded" },
        },
        "CheckBox1 RadioButton1", "Edit1 Edit4 Edit5 Edit6 Label4 Label5 Label8" },
};

class StartUpTest : public WindowTest, public ::testing::WithParamInterface<StartUpCase> {
protected:
};

TEST_P(StartUpTest, ShowsEveryControlConsistent)
{
    const StartUpCase& start = GetParam();
    if (start.config == StartUpCase::File) {
        ASSERT_NO_FATAL_FAILURE(PutConfig(FixtureBytes(start.fixture)));
    }
    if (start.config == StartUpCase::Folder) {
        ASSERT_TRUE(QDir(workDir_.path()).mkdir(QStringLiteral("config.txt")));
    }

    ASSERT_NO_FATAL_FAILURE(StartWindow());

    EXPECT_TRUE(StateHas(StateOf(*form_), Expected(start)));
    EXPECT_EQ(QApplication::focusWidget(), form_->Button1);
    // Starting reads and never writes.
    if (start.config == StartUpCase::File) {
        EXPECT_EQ(ReadWorkFile(QStringLiteral("config.txt")), FixtureBytes(start.fixture));
    }
    EXPECT_EQ(QDir(workDir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
        start.config == StartUpCase::Nothing ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Window, StartUpTest, ::testing::ValuesIn(kStartUps),
    [](const auto& info) { return std::string(info.param.name); });

// The window lends its font to the application while it creates its fields;
// the dialogs and messages it opens later have the desktop's, as before.
TEST_F(WindowTest, LeavesTheApplicationsFontAsItWas)
{
    const QFont before = QApplication::font();
    ASSERT_NO_FATAL_FAILURE(StartWindow());

    EXPECT_EQ(QApplication::font(), before);
    EXPECT_EQ(form_->Edit2->font(), form_->font());
}

} // namespace

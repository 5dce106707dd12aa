// What --check prints is what the window holds once it has started next to
// the file, and so what a save from the window would write: a table of files
// against the real window's record.
#include <string>
#include <vector>

#include "config_file.h"
#include "settings_as_loaded.h"
#include "utf8_path.h"
#include "window_fixture.h"

namespace {

// Writes each sample as config.txt, starts a window that loads it, then reads the same file
// through ReadConfigFile and SettingsAsLoaded, so two routes to a settings record are compared on
// one input. Values flattens either record to one line of text, which keeps a mismatch readable.
// The window is destroyed after each round, so the next sample meets a fresh one.
class SettingsAsLoadedTest : public WindowTest { };

// Only the fields written here are compared; a setting added to the record goes untested until it
// is added here too.
std::string Values(const ViewerSettings& s)
{
    return "A=" + std::to_string(s.AmountOfSlides) + " B=" + std::to_string(s.FadeInOut) + " C="
        + std::to_string(s.LampOffDelay) + " D=" + std::to_string(s.ReturnToFirst) + " E="
        + std::to_string(s.FixedInterval) + " F=" + std::to_string(s.Mp3Enabled) + " H="
        + std::to_string(s.AudioVolume) + " drum " + std::to_string(s.DrumSize);
}

TEST_F(SettingsAsLoadedTest, AreTheWindowsRecordAfterItLoadedTheFile)
{
    const std::string files[] = {
        ConfigWithValues(DefaultFixtureLines()),
        ConfigWithValues(WrittenFixtureLines()),
        ConfigWithValues(FixedIntervalCardLines()),
        ConfigWithValues(""),
        ConfigWithValues("[A=3]\r\n[C=60]\r\n[D=30]\r\n"),
        ConfigWithValues("[C=60]\r\n[E=0]\r\n"),
        ConfigWithValues("[C=1000]\r\n[E=0]\r\n"),
        ConfigWithValues("[C=-7]\r\n[E=0]\r\n[D=45]\r\n"),
        ConfigWithValues("[A=0]\r\n[D=1000]\r\n[E=0]\r\n[H=-4]\r\n"),
        ConfigWithValues("[B=2]\r\n[F=2]\r\n"),
        ConfigWithValues("[B=0]\r\n[F=0]\r\n[E=7]\r\n"),
        ConfigWithValues("[A=15]\r\n[A=5]\r\n"),
        ConfigWithValues("[A=07]\r\n[H=$1F]\r\n[E=x]\r\n[C=\xEF\xBB\xBF" "5]\r\n"),
        ConfigWithValues("[G=1]\r\n[a=5]\r\n[E=-3]\r\n[C=60]\r\n"),
        ConfigWithValues("[A=40]\r\n[E=301]\r\n[D=20]\r\n[C=20]\r\n"),
        "header\n-----\n[A=12]\n[B=0]\n[C=0]\n[D=30]\n[E=0]\n[F=1]\n[H=30]\n",
        "Remember to buy bulbs\r\n",
    };
    for (const std::string& file : files) {
        // Traces the sample from after its last hyphen, leaving out the header; text without
        // "---", such as the bulbs note, is traced whole.
        SCOPED_TRACE(file.substr(file.find("---") == std::string::npos ? 0 : file.rfind("-") + 1));
        ASSERT_NO_FATAL_FAILURE(PutConfig(file));
        ASSERT_NO_FATAL_FAILURE(StartWindow());
        const ConfigFileRead read = ReadConfigFile(PathFromUtf8("config.txt"));

        EXPECT_EQ(Values(SettingsAsLoaded(read.valueLines)), Values(form_->ViewerSettings));
        form_.reset();
    }
}

} // namespace

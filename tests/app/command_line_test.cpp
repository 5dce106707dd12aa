// The command line, in process: what each list of arguments asks for, and
// the answers that are no check.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "command_line.h"

namespace {

// Builds the list ParseCommandLine is given, with the program's name first as in argv, so Args({})
// is a list of one and not an empty one. The texts are read as UTF-8: the two bytes "\xc3\xa9"
// become the one letter é.
QStringList Args(std::initializer_list<const char*> texts)
{
    QStringList list { QStringLiteral("slideviewer-config") };
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// Gives the tests a name to compare and print, so a failure reads "Check" against "Refuse" and not
// two numbers. A new action needs its case here: two unlisted ones would both be "?" and compare
// as equal.
const char* ActionName(CommandLine::Action action)
{
    switch (action) {
    case CommandLine::Action::ShowWindow:
        return "ShowWindow";
    case CommandLine::Action::Check:
        return "Check";
    case CommandLine::Action::ShowHelp:
        return "ShowHelp";
    case CommandLine::Action::ShowVersion:
        return "ShowVersion";
    case CommandLine::Action::Refuse:
        return "Refuse";
    }
    return "?";
}

struct ParseCase {
    // Becomes the last part of the test's name, so googletest needs it unique within the table and
    // made of letters, digits and underscores only.
    const char* name;
    QStringList arguments;
    CommandLine::Action action;
    // The FILE or the value of --check, in UTF-8; empty where the command line names neither.
    const char* path;
};

// googletest finds this by its argument's type and prints the case's name with a failure; without
// it, it would dump the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

using A = CommandLine::Action;

// Every row here must be accepted; refused ones belong in kRefusals. In the last row -reverse and
// -widgetcount stand alone, -style takes "fusion" and --platform takes "offscreen", which leaves
// --check with "/media/card". In the escaped path the "n" after \xa9 is no hex digit and so ends
// the escape; a letter from a to f there would be read as part of it.
const ParseCase kParses[] = {
    { "Nothing", Args({}), A::ShowWindow, "" },
    { "File", Args({ "card/config.txt" }), A::ShowWindow, "card/config.txt" },
    { "FileWithSpacesAndLetters", Args({ "E:/Kaart \xc3\xa9\xc3\xa9n/config.txt" }), A::ShowWindow,
        "E:/Kaart \xc3\xa9\xc3\xa9n/config.txt" },
    // A file whose name begins with a dash comes after "--".
    { "FileLikeAnOption", Args({ "--", "-card.txt" }), A::ShowWindow, "-card.txt" },
    { "Check", Args({ "--check", "/media/card" }), A::Check, "/media/card" },
    { "CheckWithOneDash", Args({ "-check", "/media/card" }), A::Check, "/media/card" },
    { "CheckJoined", Args({ "--check=/media/card" }), A::Check, "/media/card" },
    { "Help", Args({ "--help" }), A::ShowHelp, "" },
    { "HelpShort", Args({ "-h" }), A::ShowHelp, "" },
    { "HelpOneDash", Args({ "-help" }), A::ShowHelp, "" },
    { "Version", Args({ "--version" }), A::ShowVersion, "" },
    { "VersionShort", Args({ "-v" }), A::ShowVersion, "" },
    { "VersionOneDash", Args({ "-version" }), A::ShowVersion, "" },
    // Qt's own options, in each form Qt takes, are neither refused nor
    // taken for FILE.
    { "Platform", Args({ "-platform", "offscreen", "a.txt" }), A::ShowWindow, "a.txt" },
    { "PlatformWithTwoDashes", Args({ "--platform", "offscreen" }), A::ShowWindow, "" },
    { "PlatformWithParameters", Args({ "-platform", "offscreen:fontengine=freetype" }), A::ShowWindow, "" },
    { "Style", Args({ "-style", "fusion", "a.txt" }), A::ShowWindow, "a.txt" },
    { "StyleJoined", Args({ "-style=fusion" }), A::ShowWindow, "" },
    { "StyleJoinedWithTwoDashes", Args({ "--style=fusion" }), A::ShowWindow, "" },
    { "StyleSheet", Args({ "-stylesheet", "my.qss" }), A::ShowWindow, "" },
    { "StyleSheetJoined", Args({ "-stylesheet=my.qss" }), A::ShowWindow, "" },
    { "Reverse", Args({ "-reverse" }), A::ShowWindow, "" },
    { "WidgetCount", Args({ "-widgetcount" }), A::ShowWindow, "" },
    { "QmlDebugger", Args({ "-qmljsdebugger", "port:1234" }), A::ShowWindow, "" },
    { "QmlDebuggerJoined", Args({ "-qmljsdebugger=port:1234,block" }), A::ShowWindow, "" },
    { "PlatformPluginPath", Args({ "-platformpluginpath", "/nowhere" }), A::ShowWindow, "" },
    { "PlatformTheme", Args({ "-platformtheme", "gtk3" }), A::ShowWindow, "" },
    { "Plugin", Args({ "-plugin", "evdevkeyboard" }), A::ShowWindow, "" },
    { "WindowGeometry", Args({ "-qwindowgeometry", "800x300+10+10" }), A::ShowWindow, "" },
    { "WindowTitle", Args({ "-qwindowtitle", "Card in room 3" }), A::ShowWindow, "" },
    { "WindowIcon", Args({ "-qwindowicon", "icon.png" }), A::ShowWindow, "" },
    { "Session", Args({ "-session", "abc_123" }), A::ShowWindow, "" },
    { "Testability", Args({ "-testability" }), A::ShowWindow, "" },
    // The X11 platform's.
    { "Display", Args({ "-display", ":7" }), A::ShowWindow, "" },
    { "Geometry", Args({ "-geometry", "800x300" }), A::ShowWindow, "" },
    { "Title", Args({ "-title", "Card" }), A::ShowWindow, "" },
    { "Icon", Args({ "-icon", "icon.png" }), A::ShowWindow, "" },
    { "Name", Args({ "-name", "viewer" }), A::ShowWindow, "" },
    { "Visual", Args({ "-visual", "0x21" }), A::ShowWindow, "" },
    { "NoGrab", Args({ "-nograb" }), A::ShowWindow, "" },
    { "DoGrab", Args({ "-dograb" }), A::ShowWindow, "" },
    // A value that looks like an option is still the option's value, as Qt
    // takes it.
    { "ValueLikeAnOption", Args({ "-qwindowtitle", "--bogus" }), A::ShowWindow, "" },
    { "QtOptionsAroundCheck",
        Args({ "-reverse", "-style", "fusion", "--check", "/media/card", "--platform", "offscreen", "-widgetcount" }),
        A::Check, "/media/card" },
};

class ParseTest : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ParseTest, AsksForWhatTheArgumentsSay)
{
    const CommandLine commandLine = ParseCommandLine(GetParam().arguments);
    // If the parser refused a line it should take, its error text is printed with the failure and
    // says why.
    EXPECT_STREQ(ActionName(commandLine.action), ActionName(GetParam().action))
        << commandLine.error.toStdString();
    EXPECT_EQ(commandLine.path.toStdString(), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ParseTest, ::testing::ValuesIn(kParses),
    [](const auto& info) { return std::string(info.param.name); });

// Command lines the program does not take: one line on standard error,
// status 2, and no window.
struct RefusalCase {
    const char* name;
    QStringList arguments;
    // Only the middle of the line: the test itself puts the program's name before it and the hint
    // at --help after it.
    const char* error;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

// One unknown option is named in quotes, several are listed in the order given, in both cases
// without their dashes; a missing value names its option with them. In "CheckAndFile" the "." is
// the value of --check, so "card.txt" is left over as a FILE. An unknown option is refused even
// beside --help.
const RefusalCase kRefusals[] = {
    { "UnknownLongOption", Args({ "--bogus" }), "Unknown option 'bogus'." },
    { "UnknownShortOption", Args({ "-x", "card.txt" }), "Unknown option 'x'." },
    { "UnknownOptions", Args({ "--bogus", "-x" }), "Unknown options: bogus, x." },
    // Qt takes -platform's value only from the next argument.
    { "PlatformJoinedToItsValue", Args({ "-platform=offscreen" }), "Unknown option 'platform'." },
    { "QtOptionWithoutItsValue", Args({ "card.txt", "-style" }), "Missing value after '-style'." },
    { "CheckWithoutPath", Args({ "--check" }), "Missing value after '--check'." },
    { "CheckAndFile", Args({ "--check", ".", "card.txt" }), "--check takes no FILE." },
    { "TwoFiles", Args({ "a.txt", "b.txt" }), "One FILE at most." },
    { "TwoFilesBesideAQtOption", Args({ "a.txt", "-reverse", "b.txt" }), "One FILE at most." },
    { "TwoFilesAfterDoubleDash", Args({ "--", "a.txt", "b.txt" }), "One FILE at most." },
    { "UnknownOptionBesideHelp", Args({ "--help", "--bogus" }), "Unknown option 'bogus'." },
    // A line end in an argument does not make a second line.
    { "OptionWithLineEnd", Args({ "--bo\ngus" }), "Unknown option 'bo?gus'." },
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> { };

TEST_P(RefusalTest, OneLineOnStandardErrorAndExit2)
{
    const CommandLine commandLine = ParseCommandLine(GetParam().arguments);
    // Stops the test here if the line was accepted, since the answer to another action has nothing
    // to compare with the expected error.
    ASSERT_STREQ(ActionName(commandLine.action), "Refuse");
    const ConsoleAnswer answer = Answer(commandLine);
    EXPECT_EQ(answer.status, kWrongCommandLine);
    EXPECT_EQ(answer.out, "");
    // The whole text is compared, so a second line or a missing line end fails too. For --bogus it
    // is "slideviewer-config: Unknown option 'bogus'. Try 'slideviewer-config --help'." and a line
    // end.
    EXPECT_EQ(answer.err,
        std::string("slideviewer-config: ") + GetParam().error + " Try 'slideviewer-config --help'.\n");
}

INSTANTIATE_TEST_SUITE_P(CommandLines, RefusalTest, ::testing::ValuesIn(kRefusals),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnswerTest, HelpSaysWhatIsCheckedAndEveryExitStatus)
{
    const ConsoleAnswer help = Answer(ParseCommandLine(Args({ "--help" })));
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("Usage: slideviewer-config [QT-OPTION]... [FILE]\n")) << help.out;
    // Whoever rewords the help must keep these phrases. Each status is looked for with the line
    // end and two blanks before it and two blanks after it, so a digit elsewhere in the text does
    // not count.
    for (const char* said : { "exFAT", "LF only", "out of the ranges", "MP3 audio", "\n  0  ", "\n  1  ", "\n  2  " })
        EXPECT_NE(help.out.find(said), std::string::npos) << said;
}

TEST(AnswerTest, VersionIsTheProjects)
{
    const ConsoleAnswer version = Answer(ParseCommandLine(Args({ "--version" })));
    EXPECT_EQ(version.status, 0);
    // PROJECT_VERSION must be a string literal, as the compiler joins it with its neighbours.
    EXPECT_EQ(version.out, "slideviewer-config " PROJECT_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

} // namespace

/*
 * Checks how file names become UTF-8 text. A table of UTF-16 strings goes through Utf16ToUtf8, and
 * one path goes through PathText. The system decides which PathText test is built: on Windows a
 * lone surrogate turns into U+FFFD, elsewhere even bytes that are not UTF-8 come out unchanged.
 */
#include "path_text.h"

#include <gtest/gtest.h>

namespace {

struct Utf16Case {
    const char* name;
    std::u16string units;
    std::string utf8;
};

TEST(Utf16ToUtf8, ConvertsCharactersAndReplacesLoneSurrogates)
{
    const Utf16Case cases[] = {
        { "ascii", u"0001 Welcome.mp3", "0001 Welcome.mp3" },
        { "two bytes", u"caf\u00e9", "caf\xc3\xa9" },
        { "three bytes", u"\u20ac", "\xe2\x82\xac" },
        { "last before surrogates", u"\ud7ff", "\xed\x9f\xbf" },
        { "first after surrogates", u"\ue000", "\xee\x80\x80" },
        { "surrogate pair", u"\U0001F600", "\xf0\x9f\x98\x80" },
        { "highest character", u"\U0010FFFF", "\xf4\x8f\xbf\xbf" },
        { "lone high surrogate", std::u16string { u'a', char16_t(0xD800), u'b' },
            "a\xef\xbf\xbd"
            "b" },
        { "lone low surrogate", std::u16string { u'a', char16_t(0xDC00), u'b' },
            "a\xef\xbf\xbd"
            "b" },
        { "high surrogate at the end", std::u16string { u'a', char16_t(0xDBFF) }, "a\xef\xbf\xbd" },
        { "two high surrogates, then a low one",
            std::u16string { char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00) },
            "\xef\xbf\xbd\xf0\x9f\x98\x80" },
        { "reversed pair", std::u16string { char16_t(0xDE00), char16_t(0xD83D) },
            "\xef\xbf\xbd\xef\xbf\xbd" },
        { "nothing", u"", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16ToUtf8(c.units), c.utf8) << c.name;
}

#ifdef _WIN32
TEST(PathText, ReplacesWhatIsNoCharacterInAWindowsName)
{
    const std::wstring name { L'C', L':', L'\\', L'x', wchar_t(0xD800), L'.', L'm', L'p', L'3' };
    EXPECT_EQ(PathText(std::filesystem::path(name)), "C:\\x\xef\xbf\xbd.mp3");
}
#else
TEST(PathText, PassesAPosixNameOnByteForByte)
{
    const std::string name = "/media/card/MP3/0001 \xff\xfe caf\xc3\xa9.mp3";
    EXPECT_EQ(PathText(std::filesystem::path(name)), name);
}
#endif

} // namespace

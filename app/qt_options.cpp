#include "qt_options.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Qt 6's names: QCoreApplication's, QGuiApplication's (some only on X11,
// where the platform plugin takes them), QApplication's.
constexpr std::array<std::string_view, 17> kValueOptions = { "-qmljsdebugger", "-platform",
    "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-geometry", "-qwindowtitle",
    "-title", "-qwindowicon", "-icon", "-session", "-style", "-stylesheet", "-display", "-name", "-visual" };
constexpr std::array<std::string_view, 7> kFlagOptions
    = { "-reverse", "-testability", "-widgetcount", "-nograb", "-dograb", "-qdevel", "-qdebug" };
// Options Qt also takes with their value after "=", in one argument.
constexpr std::array<std::string_view, 3> kJoinedValueOptions
    = { "-qmljsdebugger=", "-style=", "-stylesheet=" };
// macOS's Finder once passed "-psn_<number>", which Qt takes out.
constexpr std::string_view kProcessSerialNumber = "-psn_";

template <std::size_t N> bool Names(const std::array<std::string_view, N>& names, std::string_view option)
{
    return std::find(names.begin(), names.end(), option) != names.end();
}

} // namespace

WithoutQtOptions TakeOutQtOptions(const QStringList& arguments)
{
    WithoutQtOptions result;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1Char('-'))) {
            result.arguments.append(argument);
            continue;
        }
        // Qt compares bytes; its names are ASCII, so Latin-1 keeps a match a match.
        const QByteArray bytes = argument.toLatin1();
        std::string_view option(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (option.starts_with("--"))
            option.remove_prefix(1);

        if (Names(kFlagOptions, option) || option.starts_with(kProcessSerialNumber))
            continue;
        if (std::any_of(kJoinedValueOptions.begin(), kJoinedValueOptions.end(),
                [option](std::string_view prefix) { return option.starts_with(prefix); }))
            continue;
        if (Names(kValueOptions, option)) {
            if (i + 1 == arguments.size()) {
                result.error = QStringLiteral("Missing value after '%1'.").arg(argument);
                return result;
            }
            ++i;
            continue;
        }
        result.arguments.append(argument);
    }
    return result;
}

// Measures the Tracks window while it copies 12 tracks of 8 MiB onto a
// card's MP3 folder: how long the window's event loop ever waits between two
// ticks of a 5 ms timer (target: never more than 50 ms), and how long the
// copy takes. Runs the real window offscreen, in a folder in $TMPDIR or /tmp.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_run.h"
#include "track_table.h"
#include "tracks_dialog.h"

namespace {

constexpr int kTracks = 12;
constexpr std::size_t kTrackBytes = 8 << 20;
constexpr int kTickMs = 5;
constexpr double kTargetGapMs = 50;

int Measure(const std::string& root)
{
    const std::filesystem::path card = std::filesystem::path(root) / "card";
    const std::filesystem::path computer = std::filesystem::path(root) / "computer";
    std::filesystem::create_directories(card);
    std::filesystem::create_directories(computer);
    const std::string audio = SilentMp3Audio(kTrackBytes);
    QStringList sources;
    for (int i = 1; i <= kTracks; ++i) {
        const std::filesystem::path source = computer / ("Track " + std::to_string(i) + ".mp3");
        std::ofstream(source, std::ios::binary) << audio;
        sources << QString::fromStdString(source.string());
    }

    TracksDialog dialog(card, kTracks, nullptr);
    dialog.setWindowModality(Qt::NonModal);
    dialog.show();

    double longestGapMs = 0;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setInterval(kTickMs);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer copy;
    copy.start();
    sinceTick.start();
    ticks.start();
    dialog.AddFiles(sources);
    while (!dialog.Table->isEnabled())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    const double seconds = static_cast<double>(copy.nsecsElapsed()) / 1e9;
    ticks.stop();

    std::printf(
        "tracks_copy_bench: %d tracks of %zu MiB copied by the Tracks window in %.2f s (%.0f MiB/s): %s\n",
        kTracks, kTrackBytes >> 20, seconds, kTracks * static_cast<double>(kTrackBytes >> 20) / seconds,
        dialog.Result->text().toUtf8().constData());
    std::printf(
        "  longest wait of the event loop between %d ms ticks: %.1f ms  target: at most %.0f ms  %s\n",
        kTickMs, longestGapMs, kTargetGapMs, longestGapMs <= kTargetGapMs ? "met" : "MISSED");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return MeasureInScratchFolder("tracks_copy_bench", Measure);
}

/*
 * Copies a list of tracks one after another on a detached thread and reports to the job's own
 * thread by signals. The copying thread writes its position to atomics in Shared, which a timer in
 * the job reads and emits as Progressed. At the end the thread queues a call to TakeEnd, which
 * emits Ended. Shared is owned by both sides, so the thread can outlive the job.
 */
#include "copy_job.h"

#include <QMetaObject>

#include <atomic>
#include <mutex>
#include <thread>

#include "track_files.h"

namespace {

// How often the window hears how far the copy has come.
constexpr int kProgressMs = 50;

} // namespace

struct CopyJob::Shared {
    std::atomic<bool> cancel { false };
    std::atomic<std::size_t> file { 0 };
    std::atomic<std::uint64_t> bytes { 0 };
    std::mutex mutex;
    CopyJob* receiver = nullptr; // cleared, under the lock, when the job goes
};

CopyJob::CopyJob(std::filesystem::path mp3Folder, std::vector<Item> items, QObject* parent)
    : QObject(parent)
    , mp3Folder_(std::move(mp3Folder))
    , items_(std::move(items))
    , shared_(std::make_shared<Shared>())
{
    shared_->receiver = this;
    progressTimer_.setInterval(kProgressMs);
    connect(&progressTimer_, &QTimer::timeout, this,
        [this] { emit Progressed(shared_->file.load(), shared_->bytes.load()); });
}

CopyJob::~CopyJob()
{
    shared_->cancel = true;
    // Does not wait for the copy to end. The lock only keeps the job alive while the thread is
    // posting to it; after that the thread finds no receiver.
    const std::lock_guard lock(shared_->mutex);
    shared_->receiver = nullptr;
}

void CopyJob::Start()
{
    running_ = true;
    progressTimer_.start();
    // Captures copies and not `this`, which may be destroyed while the thread runs.
    std::thread([shared = shared_, folder = mp3Folder_, items = items_] {
        std::uint64_t before = 0;
        std::size_t copied = 0;
        TrackOutcome outcome;
        for (std::size_t i = 0; i < items.size() && outcome.IsDone(); ++i) {
            shared->file = i;
            const Item& item = items[i];
            CopyControl control;
            // Bytes count across the whole list: with files of 5 and 3 MB, 1 MB into the second
            // reports 6 MB.
            control.progress = [&shared, before](std::uint64_t done) { shared->bytes = before + done; };
            control.cancel = &shared->cancel;
            outcome = CopyTrack(folder, { item.source, item.name, item.replaced }, control);
            if (outcome.IsDone())
                ++copied;
            before += item.bytes;
        }
        const std::lock_guard lock(shared->mutex);
        if (CopyJob* job = shared->receiver)
            QMetaObject::invokeMethod(
                job,
                [shared, copied, outcome] {
                    if (CopyJob* job = shared->receiver)
                        job->TakeEnd(copied, outcome);
                },
                Qt::QueuedConnection);
    }).detach();
}

void CopyJob::Cancel()
{
    shared_->cancel = true;
}

void CopyJob::TakeEnd(std::size_t copied, TrackOutcome outcome)
{
    running_ = false;
    progressTimer_.stop();
    copied_ = copied;
    outcome_ = std::move(outcome);
    // The timer may have missed the last bytes, so the final position is sent once more. The
    // results are stored before Ended, so its slots can read them.
    emit Progressed(shared_->file.load(), shared_->bytes.load());
    emit Ended();
}

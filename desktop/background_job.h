#pragma once

#include <QMetaObject>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

// Runs a job that may wait on a slow or failing disk off the window's thread,
// and hands its result to `deliver` on the receiver's thread, so that the
// window never waits for it. One job runs at a time; a job asked for while
// one runs waits, and a later one takes its place, so a burst of requests
// runs at most two jobs. Only the result of the latest request is delivered.
// A job that never ends (a card that hangs) keeps no one waiting, neither the
// window nor the program's end: its thread is left to end on its own.
template <class Result> class BackgroundJob {
public:
    using Job = std::function<Result()>;

    BackgroundJob(QObject* receiver, std::function<void(Result)> deliver)
        : shared_(std::make_shared<Shared>())
        , deliver_(std::move(deliver))
    {
        shared_->receiver = receiver;
        shared_->owner = this;
    }

    ~BackgroundJob()
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->receiver = nullptr;
        shared_->owner = nullptr;
        shared_->waiting.reset();
    }

    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Called on the receiver's thread.
    void Run(Job job)
    {
        const std::uint64_t request = ++requested_;
        const std::lock_guard lock(shared_->mutex);
        if (shared_->running) {
            shared_->waiting = Request { request, std::move(job) };
            return;
        }
        shared_->running = true;
        std::thread(Work, shared_, Request { request, std::move(job) }).detach();
    }

    // Whether the latest request's result is still to come.
    bool Pending() const { return delivered_ != requested_; }

private:
    struct Request {
        std::uint64_t number;
        Job job;
    };

    struct Shared {
        std::mutex mutex;
        QObject* receiver = nullptr;
        BackgroundJob* owner = nullptr; // touched on the receiver's thread only, but cleared under the lock
        bool running = false;
        std::optional<Request> waiting;
    };

    static void Work(std::shared_ptr<Shared> shared, Request request)
    {
        for (;;) {
            Result result = request.job();
            const std::lock_guard lock(shared->mutex);
            if (shared->waiting) {
                // A newer request makes this result stale.
                request = std::move(*shared->waiting);
                shared->waiting.reset();
                continue;
            }
            shared->running = false;
            if (!shared->receiver)
                return;
            QMetaObject::invokeMethod(
                shared->receiver,
                [shared, number = request.number, result = std::move(result)]() mutable {
                    if (BackgroundJob* owner = shared->owner)
                        owner->Deliver(number, std::move(result));
                },
                Qt::QueuedConnection);
            return;
        }
    }

    void Deliver(std::uint64_t request, Result result)
    {
        if (request != requested_)
            return;
        delivered_ = request;
        deliver_(std::move(result));
    }

    std::shared_ptr<Shared> shared_;
    std::function<void(Result)> deliver_;
    std::uint64_t requested_ = 0;
    std::uint64_t delivered_ = 0;
};

#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "track_outcome.h"

// Copies tracks onto the card off the window's thread, one after another, so
// that the window goes on answering while a slow card takes its time. Tells
// how far it has come a few times a second and when it has ended, on the
// thread that made it. Cancel() stops it after the partial copy of the file
// under way has been taken away; files already copied stay.
class CopyJob : public QObject {
    Q_OBJECT

public:
    struct Item {
        std::filesystem::path source;
        std::filesystem::path name; // in the MP3 folder
        std::vector<std::filesystem::path> replaced;
        std::uint64_t bytes = 0;
    };

    CopyJob(std::filesystem::path mp3Folder, std::vector<Item> items, QObject* parent);
    ~CopyJob() override;

    void Start();
    void Cancel();
    bool Running() const { return running_; }

    const std::vector<Item>& Items() const { return items_; }
    // Once ended: how many files were copied, and how the last one ended.
    std::size_t Copied() const { return copied_; }
    const TrackOutcome& Outcome() const { return outcome_; }

signals:
    // The file under way (counting from 0) and the bytes of all files so far.
    void Progressed(std::size_t file, std::uint64_t bytes);
    void Ended();

private:
    struct Shared;
    void TakeEnd(std::size_t copied, TrackOutcome outcome);

    std::filesystem::path mp3Folder_;
    std::vector<Item> items_;
    std::shared_ptr<Shared> shared_;
    QTimer progressTimer_;
    bool running_ = false;
    std::size_t copied_ = 0;
    TrackOutcome outcome_;
};

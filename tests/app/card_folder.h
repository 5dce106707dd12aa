#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "fixture_file.h"

// A card in a temporary folder: config.txt and the MP3 folder.
class Card {
public:
    QString Path(const QString& name = {}) const
    {
        return name.isEmpty() ? dir_.path() : dir_.filePath(name);
    }
    // The path as the program prints it.
    std::string Shown(const QString& name) const
    {
        return QDir::toNativeSeparators(Path(name)).toStdString();
    }

    void Put(const QString& name, const std::string& bytes) const
    {
        QDir().mkpath(QFileInfo(Path(name)).absolutePath());
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        ASSERT_EQ(
            file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    }
    void PutConfig(const std::string& valueLines) const
    {
        Put(QStringLiteral("config.txt"), ConfigWithValues(valueLines));
    }
    // Tracks "0001 Slide.mp3" .. for slides first .. last, a second of MP3
    // audio each.
    void PutTracks(int first, int last) const
    {
        const std::string track = FixtureBytes("audio/track.mp3");
        for (int slide = first; slide <= last; ++slide)
            Put(QStringLiteral("MP3/%1 Slide.mp3").arg(slide, 4, 10, QLatin1Char('0')), track);
    }

private:
    QTemporaryDir dir_;
};

// Value lines of a card with MP3 audio on and 12 slides.
inline const std::string kTwelveWithAudio = WrittenFixtureLines();

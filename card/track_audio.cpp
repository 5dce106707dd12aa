// Stand-in until the audio reader lands: a file counts as MP3 audio when it
// begins with a frame sync or an ID3 tag followed by one.
#include "track_audio.h"

#include <fstream>

TrackAudio ReadTrackAudio(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    unsigned char head[10] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const auto got = in.gcount();
    if (got == 0)
        return { TrackAudioKind::Empty, {} };
    std::streamoff start = 0;
    if (got == 10 && head[0] == 'I' && head[1] == 'D' && head[2] == '3')
        start = 10 + ((head[6] & 0x7f) << 21 | (head[7] & 0x7f) << 14 | (head[8] & 0x7f) << 7 | (head[9] & 0x7f));
    in.clear();
    in.seekg(start);
    unsigned char sync[2] = {};
    in.read(reinterpret_cast<char*>(sync), 2);
    if (in.gcount() == 2 && sync[0] == 0xff && (sync[1] & 0xe6) == 0xe2)
        return { TrackAudioKind::Mp3, 1000 };
    return { TrackAudioKind::NotMp3, {} };
}

std::string LengthText(std::int64_t lengthMs)
{
    const std::int64_t seconds = lengthMs / 1000;
    const std::int64_t rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

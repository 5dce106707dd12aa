#include "bench_config_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "config_writer.h"

namespace {

constexpr std::size_t kWriteBlockBytes = 64 * 1024;
constexpr std::size_t kLongLineBytes = 64 * 1024 * 1024;

// Buffers small writes into blocks, so that writing the file takes no more
// memory than reading it.
class BlockWriter {
public:
    explicit BlockWriter(int fd)
        : fd_(fd)
    {
        buffer_.reserve(kWriteBlockBytes);
    }

    bool Put(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const std::size_t n = std::min(bytes.size(), kWriteBlockBytes - buffer_.size());
            buffer_.append(bytes.substr(0, n));
            bytes.remove_prefix(n);
            if (buffer_.size() == kWriteBlockBytes && !Flush())
                return false;
        }
        return true;
    }

    bool Flush()
    {
        std::string_view rest = buffer_;
        while (!rest.empty()) {
            const ssize_t n = write(fd_, rest.data(), rest.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        buffer_.clear();
        return true;
    }

private:
    int fd_;
    std::string buffer_;
};

// Exactly `bytes` bytes of text lines ended by CR LF, none beginning with "-".
bool PutOrdinaryLines(BlockWriter& out, std::size_t bytes)
{
    static constexpr std::string_view kTexts[] = {
        "Slides of the summer trip, drum one, left and right views\r\n",
        "Lamp: warm white\r\n",
        "The next lines are notes that the owner keeps beside the settings of the viewer.\r\n",
        "x\r\n",
        "Audio track 12 belongs to slide 12\r\n",
    };
    for (std::size_t i = 0; bytes > 0; ++i) {
        std::string_view text = kTexts[i % std::size(kTexts)];
        if (text.size() > bytes)
            text = text.substr(text.size() - bytes); // a shorter line, or a lone LF at the very end
        if (!out.Put(text))
            return false;
        bytes -= text.size();
    }
    return true;
}

// One line of `bytes` bytes, CR LF included, with no CR before its end: text
// with a lone LF now and then, which is an ordinary character.
bool PutLongLine(BlockWriter& out, std::size_t bytes)
{
    if (bytes < 2)
        return PutOrdinaryLines(out, bytes);
    std::string block(kWriteBlockBytes, 'w');
    for (std::size_t i = 79; i < block.size(); i += 80)
        block[i] = '\n';
    std::size_t text = bytes - 2;
    while (text > 0) {
        const std::size_t n = std::min(text, block.size());
        if (!out.Put(std::string_view(block).substr(0, n)))
            return false;
        text -= n;
    }
    return out.Put("\r\n");
}

} // namespace

ViewerSettings BenchSettings()
{
    ViewerSettings settings;
    settings.AmountOfSlides = 21;
    settings.FadeInOut = 1;
    settings.LampOffDelay = 120;
    settings.ReturnToFirst = 30;
    settings.FixedInterval = 0;
    settings.Mp3Enabled = 1;
    settings.AudioVolume = 20;
    return settings;
}

// Ordinary lines, the long line, more ordinary lines, then the file as the
// program writes it: header, separator and the seven value lines at the end.
bool WriteBenchFile(int fd, const FileLayout& layout)
{
    const std::string tail = ConfigFileBytes(BenchSettings());
    const std::size_t body = layout.totalBytes > tail.size() ? layout.totalBytes - tail.size() : 0;
    const std::size_t longLine = std::min(layout.longLineBytes, body);
    const std::size_t before = (body - longLine) / 2;
    BlockWriter out(fd);
    return PutOrdinaryLines(out, before) && PutLongLine(out, longLine)
        && PutOrdinaryLines(out, body - longLine - before) && out.Put(tail) && out.Flush();
}

FileLayout LayoutFor(std::size_t totalBytes)
{
    // The long line is a quarter of a smaller file.
    return { totalBytes, std::min(kLongLineBytes, totalBytes / 4) };
}

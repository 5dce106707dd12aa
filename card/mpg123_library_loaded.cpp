#include "mpg123_library.h"

#include <mutex>

#include "shared_library.h"

namespace {

struct LoadedMpg123 : Mpg123Functions {
    SharedLibrary library { "libmpg123.so.0" };
};

#define SLIDEVIEWER_STRING(name) #name
// The name after mpg123.h's renaming, as the library exports it.
#define SLIDEVIEWER_NAME(function) SLIDEVIEWER_STRING(function)

bool FindAll(LoadedMpg123& loaded)
{
    bool all = loaded.library.Loaded();
#define SLIDEVIEWER_MPG123_FIND(member, function) all = all && loaded.library.Find(loaded.member, SLIDEVIEWER_NAME(function));
    SLIDEVIEWER_MPG123_FUNCTIONS(SLIDEVIEWER_MPG123_FIND)
#undef SLIDEVIEWER_MPG123_FIND
    return all;
}

} // namespace

std::shared_ptr<const Mpg123Functions> HoldMpg123()
{
    // Never destroyed: a check still running on its own thread as the
    // program ends may ask for it.
    static auto* const mutex = new std::mutex;
    static auto* const current = new std::weak_ptr<const LoadedMpg123>;
    const std::lock_guard lock(*mutex);
    if (std::shared_ptr<const LoadedMpg123> held = current->lock())
        return held;
    auto loaded = std::make_shared<LoadedMpg123>();
    // Since libmpg123 1.27 mpg123_init only makes sure its tables are there.
    if (!FindAll(*loaded) || loaded->init() != MPG123_OK)
        return nullptr;
    *current = loaded;
    return loaded;
}

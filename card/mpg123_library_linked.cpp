#include "mpg123_library.h"

namespace {

std::shared_ptr<const Mpg123Functions> Linked()
{
    auto functions = std::make_shared<Mpg123Functions>();
#define SLIDEVIEWER_MPG123_LINK(member, function) functions->member = &function;
    SLIDEVIEWER_MPG123_FUNCTIONS(SLIDEVIEWER_MPG123_LINK)
#undef SLIDEVIEWER_MPG123_LINK
    if (functions->init() != MPG123_OK)
        return nullptr;
    return functions;
}

} // namespace

std::shared_ptr<const Mpg123Functions> HoldMpg123()
{
    // Never destroyed: a check still running on its own thread as the
    // program ends may ask for it.
    static const auto* const linked = new std::shared_ptr<const Mpg123Functions>(Linked());
    return *linked;
}

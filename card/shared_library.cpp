#include "shared_library.h"

#include <dlfcn.h>

SharedLibrary::SharedLibrary(const char* soname)
    // RTLD_LOCAL: its names stay out of every other library's way.
    : handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL))
{
}

SharedLibrary::~SharedLibrary()
{
    if (handle_)
        ::dlclose(handle_);
}

void* SharedLibrary::Symbol(const char* name) const
{
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

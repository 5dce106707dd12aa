#pragma once

// Linux only: drops, for this thread, the capabilities that let root read
// and write whatever the file modes say.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, a protected file or folder refuses this thread as it
// refuses a user. Restored when it goes.
class FileModesBindRoot {
public:
    FileModesBindRoot()
    {
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = { saved_[0], saved_[1] };
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        bound_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~FileModesBindRoot()
    {
        if (bound_)
            syscall(SYS_capset, &header_, saved_);
    }
    FileModesBindRoot(const FileModesBindRoot&) = delete;
    FileModesBindRoot& operator=(const FileModesBindRoot&) = delete;

    // The capabilities were dropped (or there were none to drop).
    bool Bound() const { return bound_; }

private:
    __user_cap_header_struct header_ { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct saved_[2] {};
    bool bound_ = false;
};

#pragma once

// Linux only: file modes that bind root as they bind a user.

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Takes from this thread the capabilities that let root read and write
// whatever the file modes say, so that a protected file or folder refuses
// the tests as it refuses a user. Restored when it goes.
class FileModesBindRoot {
public:
    FileModesBindRoot()
    {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = { saved_[0], saved_[1] };
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        EXPECT_EQ(syscall(SYS_capset, &header_, reduced), 0);
    }
    ~FileModesBindRoot() { syscall(SYS_capset, &header_, saved_); }
    FileModesBindRoot(const FileModesBindRoot&) = delete;
    FileModesBindRoot& operator=(const FileModesBindRoot&) = delete;

private:
    __user_cap_header_struct header_ { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct saved_[2] {};
};

#include "win32_calls.h"

Win32Calls& Win32()
{
    // Made on first use: no call can come before the table is filled.
    static Win32Calls calls;
    return calls;
}

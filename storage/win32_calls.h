#pragma once

// The Win32 calls that the storage makes on files and folders, through one
// table of functions. The program leaves the table as it is, so each call goes
// straight to the system; a test replaces single entries to make the card
// fail as a real one would (tests/storage/win32_faults.h). A failing
// replacement sets the thread's last error, which the storage reads with
// GetLastError as usual.
#include <windows.h>

struct Win32Calls {
    decltype(&::CreateFileW) CreateFileW = &::CreateFileW;
    decltype(&::GetFileType) GetFileType = &::GetFileType;
    decltype(&::ReadFile) ReadFile = &::ReadFile;
    decltype(&::WriteFile) WriteFile = &::WriteFile;
    decltype(&::SetFilePointerEx) SetFilePointerEx = &::SetFilePointerEx;
    decltype(&::SetEndOfFile) SetEndOfFile = &::SetEndOfFile;
    decltype(&::FlushFileBuffers) FlushFileBuffers = &::FlushFileBuffers;
    decltype(&::CloseHandle) CloseHandle = &::CloseHandle;
    decltype(&::MoveFileExW) MoveFileExW = &::MoveFileExW;
    decltype(&::DeleteFileW) DeleteFileW = &::DeleteFileW;
    decltype(&::GetFileAttributesW) GetFileAttributesW = &::GetFileAttributesW;
    decltype(&::GetFileSecurityW) GetFileSecurityW = &::GetFileSecurityW;
    decltype(&::SetKernelObjectSecurity) SetKernelObjectSecurity = &::SetKernelObjectSecurity;
    decltype(&::FindFirstFileExW) FindFirstFileExW = &::FindFirstFileExW;
    decltype(&::FindNextFileW) FindNextFileW = &::FindNextFileW;
    decltype(&::FindClose) FindClose = &::FindClose;
    decltype(&::CreateDirectoryW) CreateDirectoryW = &::CreateDirectoryW;
    decltype(&::GetDiskFreeSpaceExW) GetDiskFreeSpaceExW = &::GetDiskFreeSpaceExW;
};

// The table the storage calls through.
Win32Calls& Win32();

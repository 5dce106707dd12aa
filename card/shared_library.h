#pragma once

// A shared library that the program loads only while it needs it, and whose
// pages leave the program's memory again when the last user lets it go. For
// code the window seldom runs: the audio check of the tracks, and the probe
// of a device's superblock. Linux only.
class SharedLibrary {
public:
    // Loads the library by its soname ("libblkid.so.1"), or takes one more
    // hold on it when it is loaded already.
    explicit SharedLibrary(const char* soname);
    ~SharedLibrary();

    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }

    // Points `function` at the library's function `name`: false when it has
    // none of that name.
    template <class Function> bool Find(Function*& function, const char* name) const
    {
        function = reinterpret_cast<Function*>(Symbol(name));
        return function != nullptr;
    }

private:
    void* Symbol(const char* name) const;

    void* handle_;
};

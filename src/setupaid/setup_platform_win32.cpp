// The library's system layer on Windows.
#include "setup_platform.h"

#include <windows.h>

#include <cstring>

namespace {

// Keeps no state between calls; it uses the 8-bit (A) system functions because the interface
// passes 8-bit texts.
class Win32Platform : public SetupPlatform {
public:
    char separator() const override { return '\\'; }

    std::string currentFolder() override {
        char folder[MAX_PATH + 1] = {};
        const DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
        // On success the count excludes the terminator; for a buffer that is too small it is the
        // size needed. A count not below the buffer size therefore means there is no usable text,
        // and the result is empty.
        return n > 0 && n < sizeof folder ? std::string(folder, n) : std::string();
    }

    // A key that exists but cannot be opened for reading counts as missing.
    bool registryKeyExists(const std::string& key) override {
        HKEY handle = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
            return false;
        RegCloseKey(handle);
        return true;
    }

    // On failure value is left unchanged, so the caller can fill in its own default.
    bool registryValue(const std::string& key, const std::string& name, std::string& value) override {
        HKEY handle = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
            return false;
        char data[257] = {};
        DWORD size = 256; // a longer value fails instead of overflowing
        DWORD type = 0;
        const LONG rc =
            RegQueryValueExA(handle, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
        RegCloseKey(handle);
        // Only text types are accepted. Variables inside a REG_EXPAND_SZ value are returned as
        // stored, not expanded.
        if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
            return false;
        // size may count a stored terminator: C:\D with one gives 5, and strnlen brings the length
        // back to 4. The highest index, 256, is the array's extra last byte.
        data[size < 256 ? size : 256] = '\0'; // stored strings need not be terminated
        value.assign(data, strnlen(data, 256));
        return true;
    }

    bool topLevelWindowExists(const std::string& windowClass) override {
        // The null title matches a window with any title, so only the class decides.
        return FindWindowA(windowClass.c_str(), nullptr) != nullptr;
    }

    int messageBox(void* owner, const std::string& text, const std::string& caption,
                   Buttons buttons) override {
        const UINT style = MB_ICONERROR | (buttons == YesNo ? MB_YESNO : MB_OKCANCEL);
        return MessageBoxA(static_cast<HWND>(owner), text.c_str(), caption.c_str(), style);
    }

    bool fileExists(const std::string& path) override {
        const DWORD a = GetFileAttributesA(path.c_str());
        // Folders have attributes too, so they must be excluded explicitly.
        return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
    }

    bool copyFile(const std::string& from, const std::string& to) override {
        // CopyFile refuses to replace a read-only file: clear the attribute first.
        const DWORD a = GetFileAttributesA(to.c_str());
        // Only the read-only bit is removed; the target's other attributes stay until the copy.
        if (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY) && (a & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesA(to.c_str(), a & ~DWORD(FILE_ATTRIBUTE_READONLY));
        // FALSE lets the copy replace an existing target. CopyFile also carries over the source's
        // attributes, which is why setup_aid.cpp calls setNormalAttributes afterwards.
        return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
    }

    bool setNormalAttributes(const std::string& path) override {
        return SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL) != 0;
    }

    std::vector<std::string> filesEndingWith(const std::string& folder, const std::string& suffix) override {
        std::vector<std::string> names;
        std::string pattern = folder;
        if (!pattern.empty() && pattern.back() != '\\')
            pattern += '\\';
        pattern += '*' + suffix;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(pattern.c_str(), &found);
        // Also the outcome when nothing matches, so the caller gets an empty list rather than an
        // error.
        if (search == INVALID_HANDLE_VALUE)
            return names;
        // FindFirstFile has already filled in the first match, so the body must run before
        // FindNextFile.
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.emplace_back(found.cFileName, strnlen(found.cFileName, MAX_PATH));
        } while (FindNextFileA(search, &found));
        // A search handle is closed with FindClose, not CloseHandle.
        FindClose(search);
        return names;
    }

    LocalTime now() override {
        SYSTEMTIME t;
        GetLocalTime(&t);
        // SYSTEMTIME holds the full year and counts months from 1, so nothing needs adjusting.
        return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute};
    }
};

} // namespace

// Built on the first call and shared by later ones.
SetupPlatform& systemPlatform() {
    static Win32Platform platform;
    return platform;
}

// The library's system layer on Linux: no registry and no development
// environment windows; questions are answered with the answer that keeps
// what is there (Cancel, No), since a shared library has no window to ask in.
#include "setup_platform.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Compares from the back: for config.ini and .INI the comparison starts at offset 10 - 4 = 6. The
// length check keeps that offset from going below zero.
bool endsWithNoCase(const std::string& name, const std::string& suffix) {
    if (name.size() < suffix.size())
        return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(name[name.size() - suffix.size() + i])) !=
            std::toupper(static_cast<unsigned char>(suffix[i])))
            return false;
    return true;
}

// Keeps no state between calls, so the single instance from systemPlatform can serve the whole
// library.
class PosixPlatform : public SetupPlatform {
public:
    char separator() const override { return '/'; }

    std::string currentFolder() override {
        char folder[4097] = {};
        // One byte less than the array is offered, and a failure gives an empty string.
        return getcwd(folder, sizeof folder - 1) ? std::string(folder) : std::string();
    }

    bool registryKeyExists(const std::string&) override { return false; }
    bool registryValue(const std::string&, const std::string&, std::string&) override { return false; }
    bool topLevelWindowExists(const std::string&) override { return false; }

    int messageBox(void*, const std::string& text, const std::string& caption, Buttons buttons) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        // With these answers AllowInstallation would refuse if it had to ask, and FinishDeployment
        // keeps an existing data file.
        return buttons == YesNo ? No : Cancel;
    }

    // stat follows symbolic links, so a link to a regular file counts while a folder does not.
    bool fileExists(const std::string& path) override {
        struct stat s;
        return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
    }

    bool copyFile(const std::string& from, const std::string& to) override {
        // The source is opened before the target is touched, so a missing source leaves the target
        // as it was.
        const int in = open(from.c_str(), O_RDONLY);
        if (in < 0)
            return false;
        // A read-only target is replaced: its write bit is set first, as the
        // Windows layer clears the read-only attribute before copying.
        struct stat target;
        // The mask drops the file-type bits and keeps the permissions: 0444 becomes 0644.
        if (stat(to.c_str(), &target) == 0 && S_ISREG(target.st_mode))
            chmod(to.c_str(), (target.st_mode & 07777) | S_IWUSR);
        // The mode applies only when the file is created; an existing target keeps its
        // permissions.
        const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool ok = out >= 0;
        char block[65536];
        while (ok) {
            const ssize_t n = read(in, block, sizeof block);
            if (n <= 0) {
                // Zero bytes is the normal end of the file, a negative count a read error.
                ok = n == 0;
                break;
            }
            // A block written only in part counts as a failure.
            ok = write(out, block, size_t(n)) == n;
        }
        close(in);
        // close stands first in the condition so that it runs even after a failure. Its result
        // counts too, since a write error may be reported only there.
        if (out >= 0)
            ok = close(out) == 0 && ok;
        return ok;
    }

    bool setNormalAttributes(const std::string& path) override {
        return chmod(path.c_str(), S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH) == 0;
    }

    std::vector<std::string> filesEndingWith(const std::string& folder, const std::string& suffix) override {
        std::vector<std::string> names;
        DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
        if (!dir)
            return names;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // The regular-file test leaves out folders whose names happen to end with the suffix.
            // The names come in readdir's order, which is not sorted.
            if (endsWithNoCase(name, suffix) && fileExists(folder + '/' + name))
                names.push_back(name);
        }
        closedir(dir);
        return names;
    }

    LocalTime now() override {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
    }
};

} // namespace

// Built on the first call. The Windows layer defines the same function, so a build can link only
// one of the two.
SetupPlatform& systemPlatform() {
    static PosixPlatform platform;
    return platform;
}

#pragma once

#include <cstdio>
#include <string>
#include <vector>

// What the installation support library needs of the system it runs on.
// Texts are 8-bit; paths use the platform's own separator.
class SetupPlatform {
public:
    // Message box results and styles, with the values the Windows host knows.
    enum Result { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
    enum Buttons { OkCancel, YesNo };
    struct LocalTime {
        int year, month, day, hour, minute;
    };

    virtual ~SetupPlatform() = default;

    virtual char separator() const = 0;
    virtual std::string currentFolder() = 0;
    // Whether the key exists under the local-machine root, and its string value (at most 256 bytes).
    virtual bool registryKeyExists(const std::string& key) = 0;
    virtual bool registryValue(const std::string& key, const std::string& name, std::string& value) = 0;
    virtual bool topLevelWindowExists(const std::string& windowClass) = 0;
    // An error-icon box; `owner` may be null.
    virtual int messageBox(void* owner, const std::string& text, const std::string& caption,
                           Buttons buttons) = 0;
    virtual bool fileExists(const std::string& path) = 0;
    virtual bool copyFile(const std::string& from, const std::string& to) = 0; // replaces the target
    virtual bool setNormalAttributes(const std::string& path) = 0;
    // Names (not paths) of the files in `folder` whose names end with `suffix`, letter case ignored.
    virtual std::vector<std::string> filesEndingWith(const std::string& folder,
                                                     const std::string& suffix) = 0;
    virtual LocalTime now() = 0;
    // Appends `text` to the file, creating it; 0 when the file was written and closed.
    virtual int appendToFile(const std::string& path, const std::string& text) {
        std::FILE* file = std::fopen(path.c_str(), "a");
        if (!file)
            return -1;
        const bool written = std::fputs(text.c_str(), file) >= 0;
        return std::fclose(file) == 0 && written ? 0 : -1;
    }
};

#pragma once

#include "setup_platform.h"

#include <cstdint>
#include <string>

// The installation support library's logic: the values kept between the
// installer's calls and the five operations it exports.
class SetupAid {
public:
    static constexpr size_t MaxLine = 255;     // deployment-log lines
    static constexpr size_t MaxFolder = 256;   // setup folder
    static constexpr size_t MaxRegistry = 256; // registry values

    explicit SetupAid(SetupPlatform& platform) : platform_(platform) {}

    // The installer is not C++: no exception leaves these. One that would
    // gives AllowInstallation 0 (do not go on) and FinishDeployment -1.
    int32_t AllowInstallation(void* owner) noexcept;
    // Caller-supplied buffers are appended to, as the installer defines.
    void GetSystemFolders(char* buffer) noexcept;
    void GetInstallFolders(char* buffer) noexcept;
    void GetComponentSelection(const char* name, int32_t* first, int32_t* second) noexcept;
    int32_t FinishDeployment(const char* deploymentLog) noexcept;

    // For the host and the tests.
    const std::string& setupFolder() const { return setupFolder_; }
    const std::string& appFolder() const { return appFolder_; }
    const std::string& productCode() const { return productCode_; }
    bool found(int version) const { return version >= 2 && version <= 5 && found_[version - 2]; }

    // The data file a product code stands for, or "".
    static std::string dataFileFor(const std::string& productCode);

private:
    template <typename Result, typename Step> static Result guarded(Result fallback, Step step) noexcept {
        try {
            return step();
        } catch (...) {
            return fallback;
        }
    }
    int32_t allowInstallation(void* owner);
    void getSystemFolders(char* buffer);
    void getInstallFolders(char* buffer);
    void getComponentSelection(const char* name, int32_t* first, int32_t* second);
    int32_t finishDeployment(const char* deploymentLog);

    std::string join(const std::string& folder, const std::string& name) const;
    int log(const std::string& text);
    // Copies, then logs the copy as done or as failed; true when done.
    bool copyLogged(const std::string& from, const std::string& to);

    SetupPlatform& platform_; // a function-static, made before the aid's own and so destroyed after it
    std::string setupFolder_;
    std::string appFolder_;
    std::string productCode_;
    bool found_[4] = {false, false, false, false};
};

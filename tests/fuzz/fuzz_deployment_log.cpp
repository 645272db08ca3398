// The installer's deployment log read by the installation support library.
// Nothing is copied or written: the system layer only records.
#include "fuzz_check.h"
#include "setup_aid.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {
// Answers as a machine where files exist and copies succeed, but no registry entry or window is
// found. Because the answers are constant, a run depends on the log bytes alone.
class Recording : public SetupPlatform {
public:
    int writes = 0;
    char separator() const override { return '\\'; }
    std::string currentFolder() override { return "C:\\SETUP"; }
    bool registryKeyExists(const std::string&) override { return false; }
    bool registryValue(const std::string&, const std::string&, std::string&) override { return false; }
    bool topLevelWindowExists(const std::string&) override { return false; }
    int messageBox(void*, const std::string&, const std::string&, Buttons b) override {
        // Questions are agreed to, so that a run isn't ended by a declined one.
        return b == YesNo ? Yes : Ok;
    }
    bool fileExists(const std::string&) override { return true; }
    bool copyFile(const std::string&, const std::string&) override { return true; }
    bool setNormalAttributes(const std::string&) override { return true; }
    std::vector<std::string> filesEndingWith(const std::string&, const std::string&) override {
        return {"ENG.INI"};
    }
    // A fixed time keeps appended text the same when an input is run again.
    LocalTime now() override { return {2026, 12, 15, 9, 5}; }
    int appendToFile(const std::string& path, const std::string& text) override {
        // Bounds an appended text by two longest lines, 64 further characters and the length of
        // the path.
        FUZZ_CHECK(text.size() < 2 * SetupAid::MaxLine + 64 + path.size());
        ++writes;
        return 0;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The process number keeps fuzzers running side by side from overwriting each other's file.
    static const std::string path = "/tmp/vx3-fuzz-deploy-" + std::to_string(getpid()) + ".log";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f);
    std::fwrite(data, 1, size, f);
    // Closing flushes the buffered bytes; FinishDeployment opens the file by its path and could
    // otherwise see only part of the input.
    std::fclose(f);
    Recording platform;
    SetupAid aid(platform);
    aid.AllowInstallation(nullptr);
    const int32_t result = aid.FinishDeployment(path.c_str());
    FUZZ_CHECK(aid.productCode().size() <= SetupAid::MaxLine);
    FUZZ_CHECK(aid.appFolder().size() <= SetupAid::MaxLine);
    FUZZ_CHECK(aid.productCode().find('\n') == std::string::npos);
    FUZZ_CHECK(aid.appFolder().find('\n') == std::string::npos);
    // Without an application folder nothing is written at all.
    FUZZ_CHECK(!aid.appFolder().empty() || platform.writes == 0 || result == 0);
    return 0;
}

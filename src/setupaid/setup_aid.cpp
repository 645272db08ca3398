/*
 * Carries out an installer's support steps: it holds the setup back while a development
 * environment is running, reports which of its versions 2 to 5 are registered, and at the end
 * copies extra files into the new application folder. The calls share state, so their order
 * matters. AllowInstallation records the setup folder that FinishDeployment copies from, and
 * GetSystemFolders fills found_, which GetInstallFolders and GetComponentSelection read.
 * FinishDeployment takes the product code and the application folder from the deployment log and
 * uses both for its copies and its own log.
 */
#include "setup_aid.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The length check comes first so that text[i] stays in range. toupper is defined only for EOF and
// unsigned char values, hence the casts for characters above 127.
bool startsWithNoCase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::string withoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// One line, of which at most `max` characters are kept; the rest of a
// longer line is skipped, so every line still counts once. False at the end.
bool readLine(std::FILE* file, std::string& line, size_t max) {
    line.clear();
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        // With max 255, a 300-character line keeps its first 255 characters and loses its line
        // end. A last line without a line end still returns true.
        if (line.size() < max)
            line += char(c);
        if (c == '\n')
            break;
    }
    return any;
}

} // namespace

int32_t SetupAid::AllowInstallation(void* owner) noexcept {
    return guarded(int32_t(0), [&] { return allowInstallation(owner); });
}

void SetupAid::GetSystemFolders(char* buffer) noexcept {
    // The comma gives the void call a value of 0, because guarded needs a result to return.
    guarded(0, [&] { return getSystemFolders(buffer), 0; });
}

void SetupAid::GetInstallFolders(char* buffer) noexcept {
    guarded(0, [&] { return getInstallFolders(buffer), 0; });
}

void SetupAid::GetComponentSelection(const char* name, int32_t* first, int32_t* second) noexcept {
    guarded(0, [&] { return getComponentSelection(name, first, second), 0; });
}

int32_t SetupAid::allowInstallation(void* owner) {
    std::string folder = platform_.currentFolder();
    if (folder.size() > MaxFolder)
        folder.resize(MaxFolder);
    setupFolder_ = folder;
    // Answering OK does not let the setup go on by itself: the window is looked for again, and the
    // loop ends only when it is gone or the answer is Cancel.
    while (platform_.topLevelWindowExists("TAppBuilder")) {
        const int answer =
            platform_.messageBox(owner,
                                 "Setup has detected that Borland is still running.\r"
                                 "Please close it (and any other open applications) and then click OK\r"
                                 "To cancel the setup, click Cancel",
                                 "Setup", SetupPlatform::OkCancel);
        if (answer == SetupPlatform::Cancel)
            return 0;
    }
    return 1;
}

void SetupAid::getSystemFolders(char* buffer) {
    // Version d is kept at found_[d - 2], so 2 to 5 map to 0 to 3. A missing key clears its entry,
    // so a repeated call forgets a version removed in between.
    for (int d = 2; d <= 5; ++d) {
        char key[64];
        std::snprintf(key, sizeof key, "Software\\Borland\\Delphi\\%d.0", d);
        if (!platform_.registryKeyExists(key)) {
            found_[d - 2] = false;
            continue;
        }
        std::string root;
        if (!platform_.registryValue(key, "RootDir", root)) {
            char fallback[64];
            std::snprintf(fallback, sizeof fallback, "C:TEST\\Program Files\\Borland\\Delphi%d", d);
            root = fallback;
        }
        if (root.size() > MaxRegistry)
            root.resize(MaxRegistry);
        // Name and folder are appended with nothing between them: version 3 in D:\D3 adds
        // %DELPHI3%D:\D3. strcat needs the buffer to hold a terminated string already, with room
        // for the addition.
        if (buffer) {
            char name[16];
            std::snprintf(name, sizeof name, "%%DELPHI%d%%", d);
            std::strcat(buffer, name);
            std::strcat(buffer, root.c_str());
        }
        // Set whenever the key exists, even when the buffer is null or the key has no RootDir
        // value.
        found_[d - 2] = true;
    }
}

void SetupAid::getInstallFolders(char* buffer) {
    for (int d = 2; d <= 5; ++d) {
        if (!found_[d - 2] || !buffer)
            continue;
        char entry[64];
        // For version 3 this gives %D3VCL%|Delphi3 binaries|%DELPHI3%\Lib| where %DELPHI3% is the
        // name GetSystemFolders appended with its folder.
        std::snprintf(entry, sizeof entry, "%%D%dVCL%%|Delphi%d binaries|%%DELPHI%d%%\\Lib|", d, d, d);
        std::strcat(buffer, entry);
    }
}

// A name that matches no version leaves both results untouched, and either result pointer may be
// null.
void SetupAid::getComponentSelection(const char* name, int32_t* first, int32_t* second) {
    if (!name)
        return;
    const std::string n(name, strnlen(name, 16));
    for (int d = 2; d <= 5; ++d) {
        char wanted[16];
        std::snprintf(wanted, sizeof wanted, "Delphi%d", d);
        // Comparing the lengths makes this a whole-name match, so Delphi30 is not taken for
        // Delphi3.
        if (n.size() == std::strlen(wanted) && startsWithNoCase(n, wanted)) {
            const int32_t value = found_[d - 2] ? 1 : 0;
            if (first)
                *first = value;
            if (second)
                *second = value;
            return;
        }
    }
}

// Only the prefix counts, in either letter case: vx3-10 gives VX3.CF. An empty result means there
// is no data file to copy.
std::string SetupAid::dataFileFor(const std::string& productCode) {
    if (startsWithNoCase(productCode, "VX3"))
        return std::string("VX3") + ".CF";
    return {};
}

std::string SetupAid::join(const std::string& folder, const std::string& name) const {
    if (!folder.empty() && folder.back() == platform_.separator())
        return folder + name; // a drive root already ends with the separator
    return folder + platform_.separator() + name;
}

// Needs appFolder_ and productCode_ to be set, since they name the log file. Times are
// zero-padded, so 9:05 is stamped 09:05. Returns 0 when the line was written.
int SetupAid::log(const std::string& text) {
    const SetupPlatform::LocalTime t = platform_.now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d %02d:%02d ", t.year, t.month, t.day, t.hour, t.minute);
    return platform_.appendToFile(join(appFolder_, productCode_ + ".LOG"), stamp + text + "\n");
}

bool SetupAid::copyLogged(const std::string& from, const std::string& to) {
    if (platform_.copyFile(from, to)) {
        log(from + " Copied to " + to);
        return true;
    }
    // A missing source is nothing to report; a copy that was tried and failed is.
    if (platform_.fileExists(from))
        log(from + " NOT Copied to " + to);
    return false;
}

int32_t SetupAid::FinishDeployment(const char* deploymentLog) noexcept {
    return guarded(int32_t(-1), [&] { return finishDeployment(deploymentLog); });
}

int32_t SetupAid::finishDeployment(const char* deploymentLog) {
    const std::string logPath = deploymentLog ? std::string(deploymentLog, strnlen(deploymentLog, 4096)) : "";
    // Closed on every way out, an exception's included.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        logPath.empty() ? nullptr : std::fopen(logPath.c_str(), "rb"),
        [](std::FILE* f) { return f ? std::fclose(f) : 0; });
    // The button chosen here becomes the result, so a deployment log that cannot be opened gives 2
    // for Cancel rather than -1.
    if (!file)
        return platform_.messageBox(nullptr, "Deploy.Log = [" + logPath + "]", "DeployMaster",
                                    SetupPlatform::OkCancel);

    // Cleared so that a second call cannot carry over values from an earlier log.
    productCode_.clear();
    appFolder_.clear();
    std::string line;
    for (int index = 0; readLine(file.get(), line, MaxLine); ++index) {
        // The seventh line is the product code and is not searched for the marker. A marker before
        // it would end the loop first and leave the code empty.
        if (index == 6) {
            productCode_ = withoutLineEnd(line);
            continue;
        }
        if (line.find("%APPFOLDER%") == std::string::npos)
            continue;
        std::string skipped;
        // The folder stands two lines below the marker: a marker at index 9 means the folder is at
        // index 11. If the log ends sooner, appFolder_ stays empty.
        if (readLine(file.get(), skipped, MaxLine) && readLine(file.get(), line, MaxLine))
            appFolder_ = withoutLineEnd(line);
        break;
    }

    // Without an application folder (no line, or an empty one) there is nowhere
    // to put anything: the files and the log would land in the root of the
    // current drive.
    if (appFolder_.empty())
        return -1;

    for (const char* name : {"README.TXT", "LICENSE.TXT"})
        copyLogged(join(setupFolder_, name), join(appFolder_, name));
    const std::string dataFile = dataFileFor(productCode_);
    if (!dataFile.empty()) {
        const std::string from = join(setupFolder_, dataFile);
        const std::string to = join(appFolder_, dataFile);
        // Checked before asking, so the user is not questioned about a copy that has no source.
        if (platform_.fileExists(from)) {
            bool allowed = true;
            if (platform_.fileExists(to))
                allowed = platform_.messageBox(
                              nullptr,
                              "The Customer Database\n\n[" + to +
                                  "] already exists on your system\nIf you Overwrite this file you "
                                  "will lose ALL your Defaults,Customer Data and Passwords.\n\nDo you "
                                  "want to Overwrite??",
                              "Setup", SetupPlatform::YesNo) == SetupPlatform::Yes;
            if (allowed && copyLogged(from, to))
                platform_.setNormalAttributes(to);
        }
    }
    // Unlike the data file, these replace files of the same name without a question.
    for (const std::string& name : platform_.filesEndingWith(setupFolder_, ".INI")) {
        const std::string from = join(setupFolder_, name);
        const std::string to = join(appFolder_, name);
        if (copyLogged(from, to))
            platform_.setNormalAttributes(to);
    }
    // The result is that of this last log line: 0 when written, -1 when not. Failed copies appear
    // in the log but do not change it.
    return log("User Copy *.INI Done");
}

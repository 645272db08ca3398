// Stands in for the installation program: loads CORVANE.DLL and calls its
// exports in an installer's order, answering the library's message boxes by
// pressing the buttons it is told to press. Prints what happened.
//
//   setupaid-host register <version> <RootDir>     add a development environment
//   setupaid-host unregister                       remove versions 2 to 5
//   setupaid-host run <deploy.log> [--appbuilder] [--answers ok,cancel,yes,no,...]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using AllowInstallationFn = int(__stdcall*)(HWND);
using FoldersFn = void(__stdcall*)(char*, void*);
using ComponentFn = void(__stdcall*)(const char*, int*, int*, void*);
using FinishFn = int(__stdcall*)(const char*);

// Filled from --answers before the answering thread starts and only read after that, so it needs
// no lock.
std::vector<int> answers;
// Index of the next answer to use. It counts the boxes answered, so it can run past the end of the
// list.
volatile LONG answered = 0;
// Set by main to end the answering thread, which looks at it between scans of the windows.
volatile LONG stop = 0;

// Names are matched exactly, in lower case; anything else, an empty string included, becomes No.
int buttonId(const std::string& name) {
    if (name == "ok")
        return IDOK;
    if (name == "cancel")
        return IDCANCEL;
    if (name == "yes")
        return IDYES;
    return IDNO;
}

// Writes line breaks as visible \n and \r, so that each box takes one line of output.
std::string oneLine(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p)
        out += *p == '\n' ? std::string("\\n") : *p == '\r' ? std::string("\\r") : std::string(1, *p);
    return out;
}

// The last static control with text wins, since each match overwrites the one before. Returning
// TRUE keeps the enumeration going.
BOOL CALLBACK findStatic(HWND child, LPARAM out) {
    char cls[32] = {};
    GetClassNameA(child, cls, sizeof cls);
    char text[2048] = {};
    GetWindowTextA(child, text, sizeof text);
    if (std::strcmp(cls, "Static") == 0 && text[0])
        *reinterpret_cast<std::string*>(out) = text;
    return TRUE;
}

// Presses the next wanted button on every message box of this process.
DWORD WINAPI answerBoxes(void*) {
    while (!stop) {
        HWND box = nullptr;
        while ((box = FindWindowExA(nullptr, box, "#32770", nullptr)) != nullptr) {
            DWORD pid = 0;
            GetWindowThreadProcessId(box, &pid);
            // The skipped window stays in box as the point from which the next search goes on. A
            // dialog not yet visible is met again on a later pass.
            if (pid != GetCurrentProcessId() || !IsWindowVisible(box))
                continue;
            char caption[256] = {};
            GetWindowTextA(box, caption, sizeof caption);
            std::string text;
            EnumChildWindows(box, findStatic, reinterpret_cast<LPARAM>(&text));
            // Answers are used up in the order the boxes appear; once they run out, Cancel is
            // sent. With "ok,no" and three boxes the ids are 1, 7 and 2.
            const LONG n = answered;
            const int id = n < LONG(answers.size()) ? answers[size_t(n)] : IDCANCEL;
            std::printf("BOX %s: %s -> %d\n", caption, oneLine(text.c_str()).c_str(), id);
            std::fflush(stdout);
            InterlockedIncrement(&answered);
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
            // Gives the posted click time to close the box, so that the next search does not find
            // it again and spend another answer on it.
            Sleep(200);
        }
        Sleep(50);
    }
    return 0;
}

// Takes the major number alone, because ".0" is added here: "3" makes the key end in "3.0". The
// result, 0 or 1, is the exit code of the program.
int registerVersion(const char* version, const char* root) {
    const std::string key = std::string("Software\\Borland\\Delphi\\") + version + ".0";
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS)
        return 1;
    // The size of a REG_SZ value counts the terminating zero, hence the + 1.
    const LONG rc = RegSetValueExA(handle, "RootDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(root),
                                   DWORD(std::strlen(root) + 1));
    RegCloseKey(handle);
    return rc == ERROR_SUCCESS ? 0 : 1;
}

// Results are ignored, so a version that was not registered does not stop the loop.
void unregisterAll() {
    for (int d = 2; d <= 5; ++d) {
        char key[64];
        std::snprintf(key, sizeof key, "Software\\Borland\\Delphi\\%d.0", d);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, key);
    }
}

// The window is never shown; it exists to be found by its class name.
HWND makeAppBuilder() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TAppBuilder";
    RegisterClassA(&wc);
    return CreateWindowA("TAppBuilder", "Delphi", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "register") == 0)
        return registerVersion(argv[2], argv[3]);
    if (argc >= 2 && std::strcmp(argv[1], "unregister") == 0) {
        unregisterAll();
        return 0;
    }
    if (argc < 3 || std::strcmp(argv[1], "run") != 0) {
        std::fprintf(stderr,
                     "usage: setupaid-host register V ROOT | unregister | run DEPLOY.LOG [--appbuilder] "
                     "[--answers a,b,...]\n");
        return 2;
    }
    bool appBuilder = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--appbuilder") == 0)
            appBuilder = true;
        if (std::strcmp(argv[i], "--answers") == 0 && i + 1 < argc) {
            std::string list = argv[++i];
            size_t at = 0;
            // "ok,no" gives "ok" from 0 to the comma at 2, then "no" from 3 to the end. With <=, a
            // trailing comma still yields one last empty name, which counts as No.
            while (at <= list.size()) {
                const size_t comma = list.find(',', at);
                answers.push_back(
                    buttonId(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
                if (comma == std::string::npos)
                    break;
                at = comma + 1;
            }
        }
    }

    HMODULE dll = LoadLibraryA("CORVANE.DLL");
    if (!dll) {
        std::printf("LoadLibrary failed %lu\n", GetLastError());
        return 1;
    }
    const auto symbol = [dll](const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(dll, name));
    };
    auto allow = reinterpret_cast<AllowInstallationFn>(symbol("AllowInstallation"));
    auto systemFolders = reinterpret_cast<FoldersFn>(symbol("GetSystemFolders"));
    auto installFolders = reinterpret_cast<FoldersFn>(symbol("GetInstallFolders"));
    auto component = reinterpret_cast<ComponentFn>(symbol("GetComponentSelection"));
    auto finish = reinterpret_cast<FinishFn>(symbol("FinishDeployment"));
    // All five exports must be there before any is called, so a library lacking one fails with no
    // step done.
    if (!allow || !systemFolders || !installFolders || !component || !finish) {
        std::printf("missing export\n");
        return 1;
    }
    // A message box blocks the thread that opened it, so the buttons have to be pressed from
    // another one. It starts before the first export is called.
    HANDLE answerer = CreateThread(nullptr, 0, answerBoxes, nullptr, 0, nullptr);
    HWND builder = appBuilder ? makeAppBuilder() : nullptr;

    // The call runs before its line is printed, so BOX lines for its message boxes come ahead of
    // its result.
    std::printf("AllowInstallation %d\n", allow(nullptr));
    std::fflush(stdout);
    // The window stands only during AllowInstallation, and is destroyed by the thread that created
    // it, as Windows requires.
    if (builder)
        DestroyWindow(builder);
    char buffer[4096] = "";
    systemFolders(buffer, nullptr);
    std::printf("GetSystemFolders [%s]\n", buffer);
    // Cleared so that an export that writes nothing prints [] and not the folders of the call
    // before.
    buffer[0] = '\0';
    installFolders(buffer, nullptr);
    std::printf("GetInstallFolders [%s]\n", buffer);
    for (const char* name : {"delphi3", "Delphi4", "Other"}) {
        // Still -1 in the output means that the export left the value alone.
        int first = -1;
        int second = -1;
        component(name, &first, &second, nullptr);
        std::printf("GetComponentSelection %s %d %d\n", name, first, second);
    }
    std::fflush(stdout);
    std::printf("FinishDeployment %d\n", finish(argv[2]));
    std::fflush(stdout);
    // The wait is bounded, so a stuck answering thread cannot hang the program.
    stop = 1;
    WaitForSingleObject(answerer, 2000);
    FreeLibrary(dll);
    return 0;
}

// The library's exports: C names, standard calls on Windows.
#include "setup_aid.h"

#include <cstdint>

SetupPlatform& systemPlatform();

#if defined(_WIN32)
#define SETUPAID_API extern "C" __declspec(dllexport)
#define SETUPAID_CALL __stdcall
#else
#define SETUPAID_API extern "C" __attribute__((visibility("default")))
#define SETUPAID_CALL
#endif

namespace {

// Each export goes through SetupAid's own barrier, so no exception reaches the installer.
SetupAid& library() noexcept {
    static SetupAid aid(systemPlatform());
    return aid;
}

} // namespace

SETUPAID_API int32_t SETUPAID_CALL AllowInstallation(void* owner) noexcept {
    return library().AllowInstallation(owner);
}

SETUPAID_API void SETUPAID_CALL GetSystemFolders(char* buffer, void* /*unused*/) noexcept {
    library().GetSystemFolders(buffer);
}

SETUPAID_API void SETUPAID_CALL GetInstallFolders(char* buffer, void* /*unused*/) noexcept {
    library().GetInstallFolders(buffer);
}

SETUPAID_API void SETUPAID_CALL GetComponentSelection(const char* name, int32_t* first, int32_t* second,
                                                      void* /*unused*/) noexcept {
    library().GetComponentSelection(name, first, second);
}

SETUPAID_API int32_t SETUPAID_CALL FinishDeployment(const char* deploymentLog) noexcept {
    return library().FinishDeployment(deploymentLog);
}

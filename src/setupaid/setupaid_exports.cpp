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

SetupAid& library() {
    static SetupAid aid(systemPlatform());
    return aid;
}

} // namespace

SETUPAID_API int32_t SETUPAID_CALL AllowInstallation(void* owner) {
    return library().AllowInstallation(owner);
}

SETUPAID_API void SETUPAID_CALL GetSystemFolders(char* buffer, void* /*unused*/) {
    library().GetSystemFolders(buffer);
}

SETUPAID_API void SETUPAID_CALL GetInstallFolders(char* buffer, void* /*unused*/) {
    library().GetInstallFolders(buffer);
}

SETUPAID_API void SETUPAID_CALL GetComponentSelection(const char* name, int32_t* first, int32_t* second,
                                                      void* /*unused*/) {
    library().GetComponentSelection(name, first, second);
}

SETUPAID_API int32_t SETUPAID_CALL FinishDeployment(const char* deploymentLog) {
    return library().FinishDeployment(deploymentLog);
}

#pragma once

#include <algorithm>
#include <array>

// The permission flags of a login, by the captions the password manager shows.
enum Permission : int {
    UpdateDefaults = 0,
    InitiateCommunications = 1,
    UploadToPanel = 2,
    DownloadFromPanel = 3,
    ChangeProductName = 9,
    PrintEvents = 13,
    ChangeCompanyName = 16,
    ViewConfiguration = 17,
    ChangeConfiguration = 18,
    PrintConfiguration = 20,
    CreateModifyLogins = 22,
    ChangeCommsConfiguration = 23,
    AllowTranslationMenu = 24,
    AllowMultipleLanguages = 25,
    ViewSystemLog = 26,
    ClearSystemLog = 27,
    ChangeEncryptionCode = 28,
    EncryptionCodeHolder = 29, // the SECURITY record and the system login; never editable
    AllowModemConfiguration = 30,
};

// The permission flags (0-31) of the logged-in operator.
class Permissions {
public:
    virtual ~Permissions() = default;
    virtual bool has(int flag) const = 0;
};

// The flags the built-in system login gets in a new site store.
class SystemLoginPermissions : public Permissions {
public:
    bool has(int flag) const override {
        static constexpr std::array<int, 15> flags{0, 1, 2, 3, 16, 17, 18, 22, 23, 24, 25, 26, 27, 28, 29};
        return std::find(flags.begin(), flags.end(), flag) != flags.end();
    }
};

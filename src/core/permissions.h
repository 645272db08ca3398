#pragma once

#include <algorithm>
#include <array>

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

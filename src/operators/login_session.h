#pragma once

#include "file_key.h"
#include "login_list.h"
#include "permissions.h"

// Who is logged in: the record of the last successful login (none before the
// first), and the configuration-file key that logins and the password manager set.
class LoginSession : public Permissions {
public:
    explicit LoginSession(LoginList& logins) : logins_(logins) {}

    LoginList& logins() { return logins_; }
    const LoginList& logins() const { return logins_; }

    bool loggedIn() const { return current_ >= 0 && current_ < logins_.count(); }
    int currentIndex() const { return current_; }
    void setCurrent(int index) { current_ = index; }
    const LoginRecord* CurrentLogin() const {
        return loggedIn() ? &logins_.records[size_t(current_)] : nullptr;
    }
    LoginRecord* CurrentLogin() { return loggedIn() ? &logins_.records[size_t(current_)] : nullptr; }

    // Removes another login; the current one keeps its place.
    void removeRecord(int index) {
        if (index < 0 || index >= logins_.count() || index == current_)
            return;
        logins_.records.erase(logins_.records.begin() + index);
        if (index < current_)
            --current_;
    }

    bool has(int flag) const override { return loggedIn() && CurrentLogin()->has(flag); }

    FileKey fileKey;

private:
    LoginList& logins_; // the site store's, made before the session and destroyed after it
    int current_ = -1;
};

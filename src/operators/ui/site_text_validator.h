#pragma once

#include "code_page_validator.h"

// Login names and passwords are kept in the site's code page; a character it
// cannot hold would also make different passwords equal.
class SiteTextValidator : public CodePageValidator {
public:
    explicit SiteTextValidator(QObject* parent) : CodePageValidator(parent, &AnsiCodec::site) {}
};

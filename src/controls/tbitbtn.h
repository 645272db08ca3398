#pragma once

#include "tbutton.h"

// A button with a glyph; it is a TButton as well.
class TBitBtn : public TButton {
    Q_OBJECT
public:
    using TButton::TButton;
};

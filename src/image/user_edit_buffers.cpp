#include "user_edit_buffers.h"

#include "ansi_codec.h"

namespace {
constexpr char16_t kBackspace = 8;
constexpr char16_t kDelete = 127;

bool isDeleteKey(QChar key) {
    return key.unicode() == kBackspace || key.unicode() == kDelete;
}
} // namespace

void UserEditBuffers::tblUserCodeEnter(const QString& editorText) {
    // A stored digit may hold 10..15 (shown as ':' .. '?'); opening and closing
    // the cell must give the same code back.
    codeEditText_.clear();
    for (QChar c : editorText) {
        if (c >= u'0' && c <= u'?' && codeEditText_.size() < MaxCodeDigits)
            codeEditText_.append(c);
    }
    codeOnEntry_ = codeEditText_;
}

bool UserEditBuffers::tblUserCodeKeyPress(QChar key) {
    // In a code "." is no digit; it has always deleted the last one.
    if (isDeleteKey(key) || key == u'.') {
        if (codeEditText_.isEmpty())
            return false;
        codeEditText_.chop(1);
        return true;
    }
    if (key >= u'0' && key <= u'9') {
        if (codeEditText_.size() >= MaxCodeDigits)
            return false;
        codeEditText_.append(key);
        return true;
    }
    return false;
}

UserEditBuffers::EnterResult UserEditBuffers::tblUserCodeKeyDown() {
    if (codeEditText_.size() == 1) {
        codeEditText_ = codeOnEntry_;
        return EnterResult::Stay;
    }
    return EnterResult::EndAndSave;
}

void UserEditBuffers::tblDescriptionEnter(const QString& editorText) {
    descriptionEditText_ = editorText.left(MaxDescription);
}

bool UserEditBuffers::descriptionCanHold(QChar key) {
    return AnsiCodec::site().canEncode(key);
}

bool UserEditBuffers::tblDescriptionKeyPress(QChar key) {
    if (isDeleteKey(key)) {
        if (descriptionEditText_.isEmpty())
            return false;
        descriptionEditText_.chop(1);
        return true;
    }
    // A character beyond the 79th is not stored; that is refused like a seventh digit.
    if (descriptionEditText_.size() >= MaxDescription || !descriptionCanHold(key))
        return false;
    descriptionEditText_.append(key);
    return true;
}

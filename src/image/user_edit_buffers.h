#pragma once

#include <QString>

// What the operator has typed into the user code or description cell. What an
// edit finally stores is this buffer, never the text the cell editor shows.
class UserEditBuffers {
public:
    enum class EnterResult {
        Stay,       // beep, the buffer is back to the cell's code, editing goes on
        EndAndSave, // end editing with saving, next row
    };

    // Focus enters the editor: the buffer starts from the cell's text.
    void tblUserCodeEnter(const QString& editorText);
    // Returns false when the key was refused (the caller beeps).
    bool tblUserCodeKeyPress(QChar key);
    // Enter on key-down and again on key-up.
    EnterResult tblUserCodeKeyDown();

    void tblDescriptionEnter(const QString& editorText);
    // Backspace (8) and Delete (127) remove the last character; "." is text. A
    // character the site's code page cannot hold is refused.
    bool tblDescriptionKeyPress(QChar key);
    static bool descriptionCanHold(QChar key);

    const QString& codeEditText() const { return codeEditText_; }
    const QString& descriptionEditText() const { return descriptionEditText_; }

    static constexpr int MaxCodeDigits = 6;
    static constexpr int MaxDescription = 79;

private:
    QString codeOnEntry_;
    QString codeEditText_;
    QString descriptionEditText_;
};

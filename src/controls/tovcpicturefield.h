#pragma once

#include <QLineEdit>
#include <functional>

// An entry field driven by a picture mask: '9' positions take digits only,
// 'X' positions any character. Word fields also hold their value within a range.
// OnKeyPress sees every entered character first and may swallow it by setting it to 0.
// Typed, pasted, dropped, middle-clicked and composed text all take that same path.
class TOvcPictureField : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    enum class DataType { Word, String };

    TOvcPictureField(const QString& name, QWidget* parent, DataType type, const QString& pictureMask);

    QString pictureMask() const { return mask_; }
    void setRange(int low, int high);
    int low() const { return low_; }
    int high() const { return high_; }
    // At most this many characters, though the mask may be longer.
    void setMaxChars(int count);

    // Word fields: the value shown, 0 when empty.
    int asInteger() const;
    void setAsInteger(int value);
    // In the mask, and for a word field within its range.
    bool isValid() const;

    // Refused input beeps (the fields beep on error).
    void Beep();

    std::function<void(QChar& key)> OnKeyPress;
    // The line the hint gains while the value is out of range, e.g. "From 0 to 255".
    std::function<QString(int low, int high)> RangeHint;
    int Tag = 0;

signals:
    void beeped();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Mask and length only: a number out of range may stand, shown in the error colour.
    bool accepts(const QString& candidate) const;
    // One entered character, as a key press: filtered, checked, inserted or refused.
    void enter(QChar key);
    void enterText(const QString& text);
    void pasteFiltered();
    friend class PictureValidator;
    void updateColours();

    DataType type_;
    QString mask_;
    int maxChars_;
    int low_ = 0;
    int high_ = 65535;
};

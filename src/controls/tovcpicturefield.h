#pragma once

#include <QLineEdit>
#include <functional>

// An entry field driven by a picture mask: '9' positions take digits only,
// 'X' positions any character. Word fields also hold their value within a range.
// OnKeyPress sees every typed character first and may swallow it by setting it to 0.
class TOvcPictureField : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    enum class DataType { Word, String };

    TOvcPictureField(const QString& name, QWidget* parent, DataType type, const QString& pictureMask);

    DataType dataType() const { return type_; }
    QString pictureMask() const { return mask_; }
    void setRange(int low, int high);

    // Word fields: the value shown, 0 when empty.
    int asInteger() const;
    void setAsInteger(int value);
    bool isValid() const;

    // Refused input beeps (the fields beep on error).
    void Beep();

    std::function<void(QChar& key)> OnKeyPress;
    int Tag = 0;

signals:
    void beeped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool accepts(const QString& candidate) const;
    friend class PictureValidator;
    void updateColours();

    DataType type_;
    QString mask_;
    int low_ = 0;
    int high_ = 65535;
};

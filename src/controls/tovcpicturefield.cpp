#include "tovcpicturefield.h"

#include <QApplication>
#include <QKeyEvent>
#include <QValidator>

// Keeps pasted or programmatic text within the mask and range too.
class PictureValidator : public QValidator {
public:
    explicit PictureValidator(TOvcPictureField* field) : QValidator(field), field_(field) {}
    State validate(QString& input, int&) const override {
        return field_->accepts(input) ? Acceptable : Invalid;
    }

private:
    TOvcPictureField* field_;
};

TOvcPictureField::TOvcPictureField(const QString& name, QWidget* parent, DataType type,
                                   const QString& pictureMask)
    : QLineEdit(parent), type_(type), mask_(pictureMask) {
    setObjectName(name);
    setMaxLength(int(mask_.size()));
    setValidator(new PictureValidator(this));
    connect(this, &QLineEdit::textChanged, this, &TOvcPictureField::updateColours);
}

void TOvcPictureField::setRange(int low, int high) {
    low_ = low;
    high_ = high;
    updateColours();
}

int TOvcPictureField::asInteger() const {
    return text().trimmed().toInt();
}

void TOvcPictureField::setAsInteger(int value) {
    setText(QString::number(value));
}

bool TOvcPictureField::isValid() const {
    if (!accepts(text()))
        return false;
    if (type_ == DataType::Word) {
        const int v = asInteger();
        return v >= low_ && v <= high_;
    }
    return true;
}

bool TOvcPictureField::accepts(const QString& candidate) const {
    if (candidate.size() > mask_.size())
        return false;
    for (qsizetype i = 0; i < candidate.size(); ++i) {
        if (mask_[i] == u'9' && !candidate[i].isDigit())
            return false;
    }
    if (type_ == DataType::Word && !candidate.isEmpty()) {
        bool ok = false;
        const int v = candidate.toInt(&ok);
        return ok && v >= low_ && v <= high_;
    }
    return true;
}

void TOvcPictureField::Beep() {
    QApplication::beep();
    emit beeped();
}

void TOvcPictureField::updateColours() {
    // Invalid contents show in the error colours: red background, black text.
    QPalette p = QApplication::palette(this);
    if (!isValid()) {
        p.setColor(QPalette::Base, Qt::red);
        p.setColor(QPalette::Text, Qt::black);
    }
    setPalette(p);
}

void TOvcPictureField::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool isBackspace = event->key() == Qt::Key_Backspace;
    const bool isCharacter = !typed.isEmpty() && (typed[0].isPrint() || isBackspace) &&
                             !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!isCharacter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key = isBackspace ? QChar(8) : typed[0];
    if (OnKeyPress)
        OnKeyPress(key);
    if (isBackspace) {
        // Deleting is the field's own editing command and works whatever the handler did.
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (key.isNull())
        return;
    QString candidate = text();
    if (hasSelectedText())
        candidate.remove(selectionStart(), selectedText().size());
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    candidate.insert(at, key);
    if (!accepts(candidate)) {
        Beep();
        return;
    }
    insert(QString(key));
}

void TOvcPictureField::focusOutEvent(QFocusEvent* event) {
    if (type_ == DataType::Word && text().trimmed().isEmpty())
        setAsInteger(low_ > 0 ? low_ : 0);
    QLineEdit::focusOutEvent(event);
}

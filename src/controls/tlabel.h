#pragma once

#include <QLabel>

class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    explicit TLabel(const QString& name, QWidget* parent = nullptr, const QString& caption = {})
        : QLabel(caption, parent) {
        setObjectName(name);
    }
    int Tag = 0;

    // A form's translatable title: the hidden label "Form", whose caption the
    // language files hold as "Form.Caption". The form shows it as its title.
    static TLabel* formTitle(QWidget* form, const QString& title) {
        auto* label = new TLabel(QStringLiteral("Form"), form, title);
        label->hide();
        form->setWindowTitle(title);
        return label;
    }
};

#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Shift + right mouse button on a bound control opens the text editor for it,
// for translators only. One hook per form; `passForm` says whether the form
// becomes the editor's radio-group subject.
class TranslationHook : public QObject {
    Q_OBJECT
public:
    using Translate = std::function<void(QWidget* control, QWidget* form)>;

    TranslationHook(QWidget* form, bool passForm, std::function<bool()> allowed, Translate translate);

    // `target` is what gets edited when `source` is pressed (a page control's tab bar stands for it).
    void bind(QWidget* target, QWidget* source = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> form_;
    bool passForm_;
    std::function<bool()> allowed_;
    Translate translate_;
    QHash<QObject*, QPointer<QWidget>> targets_;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class TextStore;

// A window's state and position in the positions store, under the keys
// Flags, ShowCmd, NormalPos ("left,top,right,bottom"), PixelsPerInch and
// Color. Saved when the window is asked to close (a dialog also when a button
// ends it), restored when it is made (a dialog also each time it is shown).
class FormPlacement : public QObject {
    Q_OBJECT
public:
    FormPlacement(QWidget* form, TextStore& store, QString section);

    void save();
    void restore();
    // The position only, keeping the window's size.
    void restorePosition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> form_;
    TextStore& store_; // the program's position store, its first member
    QString section_;
};

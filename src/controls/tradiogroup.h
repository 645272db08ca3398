/*
 * Declares a group box whose title, tooltip, strings and selected index can be read and written as
 * Qt properties. The strings are stored here, but the selected index is asked from the button
 * group each time. Replacing the strings therefore has to go through setItems, which keeps
 * strings, buttons and ids in step.
 */
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

// A titled group of radio buttons built from Items; ItemIndex is clamped to
// -1 (nothing selected) .. Items.count() - 1.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ title WRITE setTitle)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(QStringList Items READ items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    TRadioGroup(const QString& name, QWidget* parent = nullptr, const QString& caption = {});

    QStringList items() const { return items_; }
    // Deletes the old buttons, so a pointer got earlier from button() must not be used after this
    // call.
    void setItems(const QStringList& items);
    int itemIndex() const;
    // Out-of-range values are clamped, not refused: 7 in a list of three selects 2. Setting the
    // current index again emits nothing.
    void setItemIndex(int index);
    // Null when no button has this index; the group box owns the button.
    QRadioButton* button(int index) const;

    int Tag = 0;

signals:
    // Sent for a click on a button and when setItemIndex changes the selection.
    void itemIndexChanged(int index);

private:
    // Position i here belongs to the button with id i in group_.
    QStringList items_;
    // A child of this widget, as layout_ is, so Qt deletes both with it.
    QButtonGroup* group_;
    QVBoxLayout* layout_;
};

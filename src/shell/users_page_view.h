#pragma once

#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class ControllerImage;
class DeviceTableDelegate;
class MessageTable;
class QLabel;
class TCheckBox;
class TEdit;
class TLabel;
class TOvcTable;
class TTabSheet;
class UsersTableModel;

// The Users page: the table of the 500 slots, and the find box and "Used
// slots only" that choose which rows it shows. The controls keep the object
// names the language files and stored texts key on.
class UsersPageView : public QObject {
    Q_OBJECT
public:
    UsersPageView(TTabSheet* tab, UsersTableModel& model, const ControllerImage& image,
                  const MessageTable& messages, const std::function<void(const QString&)>& setStatus);

    TOvcTable* table() const { return DeviceTable; }
    DeviceTableDelegate* delegate() const { return delegate_; }
    // Column widths that show every heading in the language in use.
    void fitColumns();
    // Shows the slots the find box and "Used slots only" ask for.
    void applyFilter();
    // The rows the table shows while a filter is on; nothing without one.
    std::optional<QList<int>> rowsShown() const;
    // Ctrl+F: the find box, its text selected.
    void focusFind();

private:
    UsersTableModel& model_;       // the window's, deleted after its pages
    const ControllerImage& image_; // the window's image, which outlives its pages
    const MessageTable& messages_; // the program's, made before the window
    TOvcTable* DeviceTable;
    DeviceTableDelegate* delegate_;
    TLabel* lblFind;
    TEdit* edtFind;
    QLabel* lblMatches;
    TCheckBox* cbUsedOnly;
};

#pragma once

#include "controller_image.h"

#include <QAbstractTableModel>
#include <functional>

class AnsiCodec;

// The users grid over the controller image: one row per slot, nothing cached.
// Reads are the grid's display requests, setData is its save request.
class MessageTable;

class UsersTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Slot,
        UserValid,
        Door1,
        Door2,
        UserCode,
        ValidDevice,
        DeviceType,
        DeviceCode,
        Description,
        ColumnCount
    };

    UsersTableModel(ControllerImage& image, const AnsiCodec& codec, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static bool isCheckColumn(int column);
    // Device columns are filled by the controller only.
    static bool isEditableColumn(int column);

    // The image changed underneath (upload, load, New).
    void refresh();
    // One row changed underneath (undo, redo).
    void refreshRow(int row);

    QString descriptionText(int row) const;

    // The Description column's hint, in the current language.
    std::function<QString()> descriptionHint;
    // The headings and device-type names in the current language; the English
    // ones when not set.
    enum class Text { Heading, AccessTag, RadioKey };
    std::function<QString(Text text, int column)> translate;
    // The headings and device types from the message table, as the window and
    // the command line show them.
    static std::function<QString(Text text, int column)> messageTexts(const MessageTable& messages);

signals:
    // An edit stored a cell (not a refresh); `before` is the row as it was.
    void edited(const QModelIndex& index);
    void rowEdited(int row, const QByteArray& before);

private:
    bool checkState(int row, int column) const;

    ControllerImage& image_; // the window's image: the window deletes the model before it goes
    const AnsiCodec& codec_; // the site code page, a function-static kept until the program ends
};

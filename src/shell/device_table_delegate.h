#pragma once

#include "message_ids.h"

#include "user_edit_buffers.h"

#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

class BufferedCellEditor;
class QCheckBox;
class TOvcTable;

// Cell editors and drawing of the users grid. Typed text goes through the edit
// buffers; however an edit ends, what was typed is saved.
class DeviceTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DeviceTableDelegate(TOvcTable* table);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Ends the open editor, if any, keeping what was typed.
    void finishOpenEditor();

    // Tells the operator why a key was refused: a message number and its arguments.
    std::function<void(Msg::Id message, const QStringList& args)> Say;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void tblUserCodeKeyPress(BufferedCellEditor* editor, QChar key);
    void tblUserCodeKeyDown(BufferedCellEditor* editor);
    void tblDescriptionKeyPress(BufferedCellEditor* editor, QChar key);
    void tblDescriptionKeyDown(BufferedCellEditor* editor);
    // Ends the edit with saving and makes the next row current.
    void endEditAndMoveDown(BufferedCellEditor* editor);
    void startCheckEdit(const QModelIndex& index);

    TOvcTable* table_;  // the parent table
    QWidget* viewport_; // the table's; kept so events during the table's destruction never call into it
    mutable UserEditBuffers buffers_;
    mutable QPointer<QCheckBox> checkEditor_;
    mutable QPointer<BufferedCellEditor> lineEditor_;
};

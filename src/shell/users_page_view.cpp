/*
 * Builds the users page and keeps its visible rows in step with the find box and the check box.
 * Typing, toggling or a change that covers the whole table leads to applyFilter, which hides rows
 * in the view and never removes them from the model, so a row number stays a slot number.
 * rowsShown later reads those hidden flags back for callers that want just what is in view.
 */
#include "users_page_view.h"

#include "ansi_codec.h"
#include "controller_image.h"
#include "device_table_delegate.h"
#include "message_ids.h"
#include "message_table.h"
#include "tcheckbox.h"
#include "tedit.h"
#include "tlabel.h"
#include "tovctable.h"
#include "ttabsheet.h"
#include "users_filter.h"
#include "users_table_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

UsersPageView::UsersPageView(TTabSheet* tab, UsersTableModel& model, const ControllerImage& image,
                             const MessageTable& messages,
                             const std::function<void(const QString&)>& setStatus)
    : QObject(tab), model_(model), image_(image), messages_(messages) {
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(2, 2, 2, 2);
    DeviceTable = new TOvcTable(QStringLiteral("DeviceTable"), tab);
    DeviceTable->setModel(&model_);
    delegate_ = new DeviceTableDelegate(DeviceTable);
    // setStatus is copied because the parameter may be gone when the delegate speaks. The message
    // table is captured by reference and must outlive the delegate.
    delegate_->Say = [&messages, setStatus](Msg::Id message, const QStringList& args) {
        setStatus(messages.MessageText(message, args));
    };
    model_.descriptionHint = [&messages] { return messages.MessageText(Msg::DescriptionsOnPcOnly); };
    model_.translate = UsersTableModel::messageTexts(messages);
    DeviceTable->setItemDelegate(delegate_);
    DeviceTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                 QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    fitColumns();
    DeviceTable->setCurrentIndex(model_.index(0, UsersTableModel::UserValid));

    // Finding a user: the rows shown follow what is typed; slots and image stay as they are.
    auto* find = new QHBoxLayout;
    lblFind = new TLabel(QStringLiteral("lblFind"), tab, QStringLiteral("Find:"));
    edtFind = new TEdit(QStringLiteral("edtFind"), tab);
    edtFind->setToolTip(
        QStringLiteral("Shows only the users whose code, description or device code holds this text"));
    edtFind->setClearButtonEnabled(true);
    lblFind->setBuddy(edtFind);
    cbUsedOnly = new TCheckBox(QStringLiteral("cbUsedOnly"), tab, QStringLiteral("Used slots only"));
    cbUsedOnly->setToolTip(QStringLiteral("Hides the empty slots"));
    // How many slots the filter shows; its words come from the message table.
    lblMatches = new QLabel(tab);
    lblMatches->setObjectName(QStringLiteral("lblMatches"));
    find->addWidget(lblFind);
    find->addWidget(edtFind, 1);
    find->addWidget(lblMatches);
    find->addWidget(cbUsedOnly);
    layout->addLayout(find);
    layout->addWidget(DeviceTable);
    connect(edtFind, &QLineEdit::textChanged, this, &UsersPageView::applyFilter);
    connect(cbUsedOnly, &QCheckBox::toggled, this, &UsersPageView::applyFilter);
    // A refresh (upload, Load, New) covers every row: the filter is applied again.
    connect(&model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // With 500 slots this means rows 0 to 499. An edit of one row, say 7 to 7, does
                // not filter again, so the row being worked on stays in view even when it no
                // longer matches.
                if (from.row() == 0 && to.row() == ControllerImage::UserCount - 1)
                    applyFilter();
            });
}

void UsersPageView::fitColumns() {
    // The design widths in pixels, widened where a heading in this language needs more.
    static const QVector<int> widths = {37, 66, 44, 44, 69, 80, 80, 84, 244};
    // The list above holds nine widths, one for each column. A change to the model's column count
    // stops the build here, as a reminder to change the list too.
    static_assert(UsersTableModel::ColumnCount == 9);
    DeviceTable->setColumnWidths(widths);
}

std::optional<QList<int>> UsersPageView::rowsShown() const {
    // An active filter that matches no slot gives an empty list, which is a different answer from
    // having no filter.
    if (!UsersFilter{edtFind->text(), cbUsedOnly->isChecked()}.active())
        return std::nullopt;
    QList<int> shown;
    for (int row = 0; row < ControllerImage::UserCount; ++row)
        if (!DeviceTable->isRowHidden(row))
            shown << row;
    return shown;
}

void UsersPageView::applyFilter() {
    const UsersFilter filter{edtFind->text(), cbUsedOnly->isChecked()};
    int matching = 0;
    for (int row = 0; row < ControllerImage::UserCount; ++row) {
        // Each slot is tested against the image, with the site's codec passed in for its texts.
        const bool shown = filter.matches(image_, row, AnsiCodec::site());
        DeviceTable->setRowHidden(row, !shown);
        matching += shown ? 1 : 0;
    }
    // The count is shown just while a filter is active; otherwise the label is cleared.
    lblMatches->setText(
        filter.active() ? messages_.MessageText(Msg::MatchingSlots, {QString::number(matching)}) : QString());
}

void UsersPageView::focusFind() {
    edtFind->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it at once.
    edtFind->selectAll();
}

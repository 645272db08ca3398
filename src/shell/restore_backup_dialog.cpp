/*
 * Lets the user pick a backup while seeing how it differs from the loaded image. choose() fills
 * the upper list and runs the dialog; a change of the current row calls showSelected(), which
 * fills the lower list and decides whether Restore is enabled. Rows match shown_ by position, so
 * the list must stay unsorted and shown_ unchanged while the dialog is open. Nothing is restored
 * here: the caller gets a file name.
 */
#include "restore_backup_dialog.h"

#include "message_ids.h"
#include "message_table.h"
#include "tbutton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

RestoreBackupDialog::RestoreBackupDialog(Context context, QWidget* parent)
    : QDialog(parent), c_(std::move(context)) {
    setObjectName(QStringLiteral("frmRestoreBackup"));
    resize(760, 520);
    BackupList = new QTreeWidget(this);
    BackupList->setObjectName(QStringLiteral("BackupList"));
    BackupList->setRootIsDecorated(false);
    BackupList->setColumnCount(4);
    BackupList->setSelectionMode(QAbstractItemView::SingleSelection);
    lblDifferences = new QLabel(this);
    lblDifferences->setObjectName(QStringLiteral("lblDifferences"));
    DifferenceList = new QTreeWidget(this);
    DifferenceList->setObjectName(QStringLiteral("DifferenceList"));
    DifferenceList->setRootIsDecorated(false);
    DifferenceList->setColumnCount(4);
    DifferenceList->header()->setStretchLastSection(true);
    btnRestore = new TButton(QStringLiteral("btnRestore"), this);
    btnCancel = new TButton(QStringLiteral("btnCancel"), this);
    btnRestore->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnRestore);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BackupList, 1);
    layout->addWidget(lblDifferences);
    layout->addWidget(DifferenceList, 1);
    layout->addLayout(buttons);

    connect(BackupList, &QTreeWidget::currentItemChanged, this, [this] { showSelected(); });
    // A double click obeys the same rule as the button, so a backup that could not be read is not
    // accepted this way.
    connect(BackupList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (btnRestore->isEnabled())
            accept();
    });
    connect(btnRestore, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString RestoreBackupDialog::text(Msg::Id message, const QStringList& args) const {
    return c_.messages.MessageText(message, args);
}

std::optional<QString> RestoreBackupDialog::choose() {
    setWindowTitle(text(Msg::RestoreBackupTitle));
    BackupList->setHeaderLabels(
        {text(Msg::BackupReadAt), text(Msg::BackupPort), text(Msg::BackupUsers), text(Msg::BackupReadBy)});
    btnRestore->setText(text(Msg::RestoreWord));
    btnCancel->setText(text(Msg::CancelWord));
    // Stored before the list is cleared and filled, because a change of the current item calls
    // showSelected(), which looks up shown_.
    shown_ = c_.backups();
    BackupList->clear();
    const QLocale locale;
    for (const BackupIndex::Entry& e : shown_) {
        // A user count below zero is shown as an empty cell, not as a number.
        auto* item =
            new QTreeWidgetItem(QStringList{locale.toString(e.when, QLocale::ShortFormat), e.port,
                                            e.users < 0 ? QString() : QString::number(e.users), e.login});
        item->setToolTip(0, e.fileName);
        BackupList->addTopLevelItem(item);
    }
    for (int c = 0; c < 3; ++c)
        BackupList->resizeColumnToContents(c);
    if (shown_.empty()) {
        lblDifferences->setText(text(Msg::NoBackupsYet));
        DifferenceList->clear();
    } else {
        BackupList->setCurrentItem(BackupList->topLevelItem(0));
    }
    // Needed for an empty list too: no row is selected then, so Restore is disabled, and
    // showSelected() returns before it touches the label set above.
    showSelected();
    BackupList->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // With no current item the index is -1, and the answer is the same as for a cancel.
    const int row = BackupList->indexOfTopLevelItem(BackupList->currentItem());
    if (row < 0 || row >= int(shown_.size()))
        return std::nullopt;
    return shown_[size_t(row)].fileName;
}

void RestoreBackupDialog::showSelected() {
    DifferenceList->clear();
    const int row = BackupList->indexOfTopLevelItem(BackupList->currentItem());
    // Enabled for now; a backup that gives no comparison disables it again below.
    btnRestore->setEnabled(row >= 0);
    if (row < 0 || row >= int(shown_.size()))
        return;
    DifferenceList->setHeaderLabels(
        {text(Msg::WhereHeading), text(Msg::FieldHeading), text(Msg::ThisImageWord), text(Msg::BackupWord)});
    const auto differences = c_.differences(shown_[size_t(row)].fileName);
    if (!differences) {
        lblDifferences->clear();
        btnRestore->setEnabled(false);
        return;
    }
    // A backup equal to the image may still be restored; only the text differs.
    lblDifferences->setText(differences->empty()
                                ? text(Msg::BackupNoDifferences)
                                : text(Msg::BackupDifferences, {QString::number(differences->size())}));
    QList<QTreeWidgetItem*> items;
    for (const ImageDifference& d : *differences)
        items << new QTreeWidgetItem(QStringList{c_.where(d.slot), d.field, d.ours, d.theirs});
    DifferenceList->addTopLevelItems(items);
    // The fourth column is left out because the last section stretches over the remaining width.
    for (int c = 0; c < 3; ++c)
        DifferenceList->resizeColumnToContents(c);
}

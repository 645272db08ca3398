/*
 * Shows the controllers in a table and turns button presses into signals. setRows replaces the
 * rows and the permissions together, setProgress changes one row's bar between such calls, and
 * rows_ is kept in step with the table so that picked can turn the current row into a name. Apart
 * from Close, a press only emits a signal; the table changes when the caller hands in new values.
 */
#include "site_view.h"

#include "message_ids.h"
#include "message_table.h"
#include "tbutton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>

SiteView::SiteView(const MessageTable& messages, QWidget* parent) : QDialog(parent), messages_(messages) {
    setObjectName(QStringLiteral("frmSiteView"));
    resize(1100, 320);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSiteSummary"));
    tblControllers = new QTableWidget(0, ColumnCount, this);
    tblControllers->setObjectName(QStringLiteral("tblControllers"));
    tblControllers->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblControllers->setSelectionMode(QAbstractItemView::SingleSelection);
    tblControllers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblControllers->verticalHeader()->hide();
    tblControllers->horizontalHeader()->setStretchLastSection(true);
    // The buttons get only their object names here; applyTexts sets the captions.
    const auto button = [this](const char* name) { return new TButton(QString::fromLatin1(name), this); };
    btnReadAll = button("btnReadAll");
    btnVerifyAll = button("btnVerifyAll");
    btnSyncAll = button("btnSyncAll");
    btnSync = button("btnSync");
    btnStop = button("btnStopOne");
    btnStopAll = button("btnStopAll");
    btnAdd = button("btnAddController");
    btnRename = button("btnRenameController");
    btnRemove = button("btnRemoveController");
    btnClose = button("btnClose");
    auto* runs = new QHBoxLayout;
    for (TButton* b : {btnReadAll, btnVerifyAll, btnSyncAll, btnSync, btnStop, btnStopAll})
        runs->addWidget(b);
    runs->addStretch(1);
    for (TButton* b : {btnAdd, btnRename, btnRemove, btnClose})
        runs->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(tblControllers, 1);
    layout->addLayout(runs);
    connect(btnReadAll, &QPushButton::clicked, this, &SiteView::readAll);
    connect(btnVerifyAll, &QPushButton::clicked, this, &SiteView::verifyAll);
    connect(btnSyncAll, &QPushButton::clicked, this, &SiteView::syncAll);
    // clicked carries no controller name, so picked is asked at the moment of the press.
    connect(btnSync, &QPushButton::clicked, this, [this] { emit syncOne(picked()); });
    connect(btnStop, &QPushButton::clicked, this, [this] { emit stopOne(picked()); });
    connect(btnStopAll, &QPushButton::clicked, this, &SiteView::stopAll);
    connect(btnAdd, &QPushButton::clicked, this, &SiteView::add);
    connect(btnRename, &QPushButton::clicked, this, [this] { emit rename(picked()); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { emit remove(picked()); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    // Comes last because it writes to the table header and to every button, which must exist by
    // then.
    applyTexts();
}

void SiteView::applyTexts() {
    const auto t = [this](Msg::Id id) { return messages_.MessageText(id); };
    // The labels have to follow the order of the Column enum, as setRows fills the cells by the
    // same index.
    tblControllers->setHorizontalHeaderLabels(
        {t(Msg::ControllerWord), t(Msg::PortHeading), t(Msg::StateHeading), t(Msg::LastReadHeading),
         t(Msg::UnsavedHeading), t(Msg::LineQualityHeading), t(Msg::ProgressHeading), t(Msg::OutcomeHeading),
         t(Msg::SlotsWrittenHeading), t(Msg::VerifiedHeading), t(Msg::TimeHeading), t(Msg::RepeatsHeading)});
    btnReadAll->setText(t(Msg::ReadAllButton));
    btnVerifyAll->setText(t(Msg::VerifyAllButton));
    btnSyncAll->setText(t(Msg::SyncAllButton));
    btnSync->setText(t(Msg::SyncOneButton));
    btnStop->setText(t(Msg::StopWord));
    btnStopAll->setText(t(Msg::StopAllButton));
    btnAdd->setText(t(Msg::AddControllerButton));
    btnRename->setText(t(Msg::RenameControllerButton));
    btnRemove->setText(t(Msg::RemoveControllerButton));
    btnClose->setText(t(Msg::CloseWord));
}

void SiteView::setRows(const QString& title, const std::vector<Row>& rows, const Allowed& allowed) {
    setWindowTitle(title);
    // Must be read before rows_ is replaced, because picked looks the name up by row number. With
    // B picked in A, B and new rows A, C, B, the selection moves from row 1 to row 2.
    const QString keep = picked();
    rows_ = rows;
    allowed_ = allowed;
    tblControllers->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const Row& row = rows[size_t(r)];
        // Same order as Column. The empty string only holds the place of ProgressColumn, which the
        // loop skips because that cell holds a widget.
        const QString cells[ColumnCount] = {row.name,         row.port,        row.state, row.lastRead,
                                            row.unsaved,      row.lineQuality, QString(), row.outcome,
                                            row.slotsWritten, row.verified,    row.time,  row.repeats};
        for (int c = 0; c < ColumnCount; ++c) {
            if (c == ProgressColumn)
                continue;
            auto* item = tblControllers->item(r, c);
            // A cell that was never filled has no item yet. setItem hands the new one to the
            // table, and later calls reuse it.
            if (!item) {
                item = new QTableWidgetItem;
                tblControllers->setItem(r, c, item);
            }
            item->setText(cells[c]);
        }
        // Called for idle rows too: a progress of -1 takes away a bar left by the row's earlier
        // contents.
        setProgress(r, row.progress);
        if (row.name == keep)
            tblControllers->selectRow(r);
    }
    tblControllers->resizeColumnsToContents();
    // Needs both rows_ and allowed_ as set above, since removing depends on the number of rows.
    enableButtons();
}

void SiteView::setProgress(int row, int percent) {
    if (row < 0 || row >= tblControllers->rowCount())
        return;
    // Keeps the stored row equal to what the table shows.
    if (row < int(rows_.size()))
        rows_[size_t(row)].progress = percent;
    auto* bar = qobject_cast<QProgressBar*>(tblControllers->cellWidget(row, ProgressColumn));
    // A negative value means not at work, so the bar goes and the cell is left empty.
    if (percent < 0) {
        if (bar)
            tblControllers->removeCellWidget(row, ProgressColumn);
        return;
    }
    if (!bar) {
        bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("progress%1").arg(row));
        bar->setRange(0, 100);
        tblControllers->setCellWidget(row, ProgressColumn, bar);
    }
    // QProgressBar ignores values outside its range: 101 would leave the bar where it was.
    bar->setValue(percent);
}

QString SiteView::picked() const {
    const int row = tblControllers->currentRow();
    if (row >= 0 && row < int(rows_.size()))
        return rows_[size_t(row)].name;
    // Without a current row the first controller counts as picked; with no rows the signals carry
    // an empty name.
    return rows_.empty() ? QString() : rows_.front().name;
}

void SiteView::enableButtons() {
    const Allowed& a = allowed_;
    btnReadAll->setEnabled(!a.running && a.read);
    btnVerifyAll->setEnabled(!a.running && a.verifyOrSync);
    btnSyncAll->setEnabled(!a.running && a.verifyOrSync);
    btnSync->setEnabled(!a.running && a.verifyOrSync);
    btnStop->setEnabled(a.running);
    btnStopAll->setEnabled(a.running);
    btnAdd->setEnabled(!a.running && a.change);
    btnRename->setEnabled(!a.running && a.change);
    // The last controller cannot be removed: with one row, 1 > 1 is false and the button stays
    // off.
    btnRemove->setEnabled(!a.running && a.change && rows_.size() > 1);
}

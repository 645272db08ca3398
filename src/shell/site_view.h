#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class MessageTable;
class QLabel;
class QTableWidget;
class TButton;

// The site at a glance: every controller with its port, state, last read,
// unsaved changes and line quality, a progress bar while it works, and the
// result of the last run. It shows values it is given and says what was
// pressed; the site's commands do the work.
class SiteView : public QDialog {
    Q_OBJECT
public:
    struct Row {
        QString name;
        QString port; // "COM3 (/dev/serial/by-id/...)"
        QString state;
        QString lastRead;
        QString unsaved;
        QString lineQuality;
        int progress = -1; // -1: not at work
        QString outcome;
        QString slotsWritten;
        QString verified;
        QString time;
        QString repeats;
    };
    enum Column {
        NameColumn,
        PortColumn,
        StateColumn,
        LastReadColumn,
        UnsavedColumn,
        LineQualityColumn,
        ProgressColumn,
        OutcomeColumn,
        SlotsColumn,
        VerifiedColumn,
        TimeColumn,
        RepeatsColumn,
        ColumnCount
    };

    SiteView(const MessageTable& messages, QWidget* parent = nullptr);

    // What may be pressed: a run going, the rights of the login.
    struct Allowed {
        bool running = false;
        bool read = false;
        bool verifyOrSync = false;
        bool change = false; // add, rename, remove
    };
    void setRows(const QString& title, const std::vector<Row>& rows, const Allowed& allowed);
    // One controller's progress while it works.
    void setProgress(int row, int percent);
    // Texts in the language in use.
    void applyTexts();

    QTableWidget* tblControllers;
    QLabel* lblSummary;
    TButton* btnReadAll;
    TButton* btnVerifyAll;
    TButton* btnSyncAll;
    TButton* btnSync;
    TButton* btnStop;
    TButton* btnStopAll;
    TButton* btnAdd;
    TButton* btnRename;
    TButton* btnRemove;
    TButton* btnClose;

signals:
    void readAll();
    void verifyAll();
    void syncAll();
    void syncOne(const QString& name);
    void stopOne(const QString& name);
    void stopAll();
    void add();
    void rename(const QString& name);
    void remove(const QString& name);

private:
    // The controller of the row the operator picked; the first when none.
    QString picked() const;
    void enableButtons();

    const MessageTable& messages_; // the program's, made before the window
    std::vector<Row> rows_;
    Allowed allowed_;
};

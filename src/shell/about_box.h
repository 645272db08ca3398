#pragma once

#include <QDialog>

class MessageTable;
class TBitBtn;
class TLabel;

// Which program and build is running, from the executable's version information.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox(const MessageTable& messages, QWidget* parent = nullptr);

    // Where the version information is read from, and the name the heading uses.
    void setProgram(const QString& executablePath, const QString& programName);
    void setColourSource(QWidget* source) { colourSource_ = source; }

    TLabel* HdngLab;
    TLabel* BldLab;
    TLabel* ResLab;
    TLabel* CodePageLab;
    TLabel* MakerLab;
    TLabel* Form;
    TBitBtn* DoneBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const MessageTable& messages_; // the program's table, made before every window
    QString executable_;
    QString programName_;
    QWidget* colourSource_ = nullptr; // the parent main window
};

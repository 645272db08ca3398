#pragma once

#include <QDialog>

class TListBox;

// The print texts: a list that is shown, edited and stored, nothing more.
class TAPrint : public QDialog {
    Q_OBJECT
public:
    explicit TAPrint(QWidget* parent = nullptr);
    TListBox* PList;

    static const QStringList& designTexts();
};

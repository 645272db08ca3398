#pragma once

#include <QWidget>

class TLabel;

// The borderless "Saving Configuration" note shown while translations are written.
class TfrmSaving : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSaving(QWidget* over);
    TLabel* Label1;
};

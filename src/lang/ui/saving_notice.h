#pragma once

#include <QWidget>

class TLabel;

// The borderless "Saving Configuration" note shown while translations are written.
class SavingNotice : public QWidget {
    Q_OBJECT
public:
    explicit SavingNotice(QWidget* over);
    TLabel* Label1;
};

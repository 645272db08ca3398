#pragma once

#include <QToolButton>

// A two-state button. Buttons with the same non-zero GroupIndex under one parent
// act as a group: pressing one puts the others up; with AllowAllUp the down one
// can be clicked up again. A change of state made neither by a click nor by
// setDown (a screen reader's toggle, setChecked) counts as a click, so the
// owner's click handler sees every way the button can go down.
class TSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(int Tag MEMBER Tag)
    Q_PROPERTY(bool Down READ isDown WRITE setDown)
public:
    TSpeedButton(const QString& name, QWidget* parent, const QString& caption, int groupIndex,
                 bool allowAllUp);

    bool isDown() const { return isChecked(); }
    void setDown(bool down);
    // Why the button is disabled, added to its hint while it is; the hint
    // itself stays what the text files read and write.
    void setDisabledReason(const QString& reason) { disabledReason_ = reason; }
    QString shownHint() const;

    int GroupIndex = 0;
    bool AllowAllUp = false;
    int Tag = 0;

protected:
    void nextCheckState() override;
    bool event(QEvent* event) override;

private:
    void putOthersUp();

    bool inClick_ = false;
    bool settingDown_ = false;
    QString disabledReason_;
};

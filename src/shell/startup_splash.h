#pragma once

#include <QWidget>
#include <functional>

class TLabel;

// The borderless start-up window that says what is being loaded until the login.
class StartupSplash : public QWidget {
    Q_OBJECT
public:
    explicit StartupSplash(QWidget* parent = nullptr);

    TLabel* SPText;
    TLabel* lblLoadState;

    // Run when the window shows: the language font for SPText, the per-form texts.
    std::function<void(StartupSplash*)> applyLanguage;

protected:
    void showEvent(QShowEvent* event) override;
};

#pragma once

#include <QWidget>
#include <functional>

class TLabel;

// The borderless start-up window that says what is being loaded until the login.
class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget* parent = nullptr);

    TLabel* SPText;
    TLabel* lblLoadState;

    // Run when the window shows: the language font for SPText, the per-form texts.
    std::function<void(TSplashScreen*)> applyLanguage;

protected:
    void showEvent(QShowEvent* event) override;
};

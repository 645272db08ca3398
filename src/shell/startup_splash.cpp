/*
 * Shows a small fixed-size window in the middle of the primary screen with two labels on a red
 * ground. The constructor gives the labels starting texts, but each show event runs applyLanguage
 * and then empties both, so a loading text has to be set after the window is shown.
 */
#include "startup_splash.h"

#include "tlabel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {

TLabel* splashLabel(const char* name, const char* text, int pixels, const QColor& colour, QWidget* parent) {
    auto* label = new TLabel(QString::fromLatin1(name), parent, QString::fromLatin1(text));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::red);
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

} // namespace

StartupSplash::StartupSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashScreen"));
    setFixedSize(554, 144);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::blue);
    setPalette(p);
    SPText = splashLabel("SPText", "Initializing - Please Wait", 32, QColor(0xC0, 0xC0, 0xC0), this);
    lblLoadState = splashLabel("lblLoadState", "Loading...", 16, Qt::gray, this);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(SPText);
    layout->addWidget(lblLoadState);
    layout->addStretch();
    // Without a screen the window keeps its default position. On a 1920 by 1080 screen at the
    // origin the centre is (959, 539), so the corner goes to (682, 467).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
}

void StartupSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (applyLanguage)
        applyLanguage(this);
    // Cleared after applyLanguage, so a text set there does not stay, while a font does.
    SPText->clear();
    lblLoadState->clear();
}

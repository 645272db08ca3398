#include "tovcmeter.h"

TOvcMeter::TOvcMeter(const QString& name, QWidget* parent) : QProgressBar(parent) {
    setObjectName(name);
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    setFixedHeight(17);
    setUsedColor(Qt::red);
}

void TOvcMeter::setUsedColor(const QColor& color) {
    used_ = color;
    // Empty part in the button face, filled part in the chosen colour.
    setStyleSheet(
        QStringLiteral("QProgressBar { background: palette(button); border: 1px solid palette(mid); }"
                       "QProgressBar::chunk { background: %1; }")
            .arg(color.name()));
}

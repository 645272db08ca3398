/*
 * A plain-text editor whose whole content can be read and replaced as a list of lines through the
 * Lines property.
 */
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

class TMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(QStringList Lines READ lines WRITE setLines)
public:
    explicit TMemo(const QString& name, QWidget* parent = nullptr) : QPlainTextEdit(parent) {
        setObjectName(name);
    }
    QStringList lines() const;
    void setLines(const QStringList& lines);
};

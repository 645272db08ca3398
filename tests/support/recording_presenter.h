#pragma once

#include "message_presenter.h"

#include <QList>
#include <QStringList>
#include <functional>

// Stands in for the message box: records every box and answers with `answer`.
class RecordingPresenter : public MessagePresenter {
public:
    QStringList shown;    // "caption: text"
    QStringList texts;    // the texts alone
    QStringList captions; // the captions alone
    QList<uint8_t> styles;
    int answer = ResultOk;
    // Runs while the box is open: the program's events keep coming meanwhile.
    std::function<void()> whileOpen;

    int ShowMessageBox(const QString& text, const QString& caption, uint8_t style) override {
        shown << caption + QStringLiteral(": ") + text;
        texts << text;
        captions << caption;
        styles << style;
        if (whileOpen)
            whileOpen();
        return answer;
    }
};

#pragma once

#include "message_presenter.h"

#include <QStringList>

// Stands in for the message box: records "caption: text" of every box and
// answers with `answer`.
class RecordingPresenter : public MessagePresenter {
public:
    QStringList shown;
    int answer = ResultOk;
    int ShowMessageBox(const QString& text, const QString& caption, uint8_t) override {
        shown << caption + QStringLiteral(": ") + text;
        return answer;
    }
};

#include "text_stores.h"

#include "component_state.h"

TextStores::TextStores(const QString& programFolder)
    : RegFile(programFolder, QStringLiteral("REGFILE")), IniFile(programFolder, QStringLiteral("CAPTIONS")),
      IniFile1(programFolder, QStringLiteral("HINTS")), IniFile2(programFolder, QStringLiteral("PRINT")),
      PosFile(programFolder, QStringLiteral("POSFILE")) {}

void TextStores::track(ComponentState* state) {
    states_ << state;
}

void TextStores::saveActiveStates() {
    for (const QPointer<ComponentState>& state : std::as_const(states_))
        if (state && state->active && !state->savedSinceRestore())
            state->save();
}

void TextStores::restoreTextStates() {
    for (const QPointer<ComponentState>& state : std::as_const(states_)) {
        if (!state)
            continue;
        const TextStore* store = &state->store();
        if (store == &IniFile || store == &IniFile1 || store == &IniFile2)
            state->restore();
    }
}

/*
 * Opens the five stores in one folder and passes save and restore requests on to the form states
 * registered with track().
 */
#include "text_stores.h"

#include "component_state.h"

TextStores::TextStores(const QString& programFolder)
    : siteSettings(programFolder, QStringLiteral("REGFILE")),
      captions(programFolder, QStringLiteral("CAPTIONS")), hints(programFolder, QStringLiteral("HINTS")),
      printTexts(programFolder, QStringLiteral("PRINT")),
      windowPositions(programFolder, QStringLiteral("POSFILE")) {}

// The state is not owned: the weak pointer turns null when its form's side destroys it, and both
// loops skip it then.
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
        // Stores are told apart by address. States of the settings and window positions are left
        // alone, so a change of language does not reset them.
        const TextStore* store = &state->store();
        if (store == &captions || store == &hints || store == &printTexts)
            state->restore();
    }
}

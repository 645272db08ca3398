#pragma once

class TEdit;
class TListBox;
class TStatusBar;

// The list-and-field pair every text editor has: a row of the list shown in
// the field with its number, and the field's text written back into the row.
namespace ListTextRows {

// Shows the current row in `edit` and its number in the first panel; false when no row is chosen.
bool show(const TListBox& list, TEdit& edit, TStatusBar& status);
// Writes `edit`'s text into the current row; false when no row is chosen.
bool store(TListBox& list, const TEdit& edit);

} // namespace ListTextRows

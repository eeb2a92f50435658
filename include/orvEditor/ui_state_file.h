// The UI state file: the values users set in 3-float drags, float sliders and combo boxes,
// kept across runs under the key each element records (its stateKey, else its label).
#pragma once

#include <string>

// Merges the values of the changed state keys into the file at path and empties the changed
// set. Does nothing without a changed key. A file that cannot be run counts as empty; a
// failed write prints "[Flush] Cannot open file: <path>" and keeps the changed set.
void Flush(const std::string& path);

// Puts the values of the file at path back into the panels' elements; a combo box set to
// row 0 or 1 also loads the "eng" or "ua" labels. A file that cannot be run, or that has no
// table ui_state, changes nothing and is reported on standard error.
void LoadUIState(const std::string& path);

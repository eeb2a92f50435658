// Translations of user-interface labels, loaded per language from a label file that
// returns one table of label key = translated text.
#pragma once

#include <string>
#include <unordered_map>

// Label key -> translated text; empty at load, replaced whole by LoadLabelTranslations.
extern std::unordered_map<std::string, std::string> g_labelTranslations;

// Replaces g_labelTranslations with "scripts/localization/ui_labels_<code>.lua" from the
// archives (else "../scripts/..." on disk), run as data: text only, in a fresh state with only
// the base library. A refused code (not 1 to 16 letters, digits, '_' or '-'), a missing or
// failing file or a result that is not a table logs at Info level and leaves the table empty.
void LoadLabelTranslations(const std::string& languageCode);

// True when code is 1 to 16 letters, digits, '_' or '-' (a code LoadLabelTranslations accepts).
bool IsLanguageCode(const std::string& code);

// The translation of key, or key itself when there is none.
std::string tr_label(const std::string& key);

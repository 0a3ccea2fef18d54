// The language files of the reader's language directory, by the language name on their second
// line, for the Language menu.
#ifndef KIT_READER_APP_LANGUAGE_MENU_H
#define KIT_READER_APP_LANGUAGE_MENU_H

#include <string>
#include <vector>

// The names of the languages that the "*.lng" files of `directory` are for, in the order the
// directory search gives them; a file without a second line names none, nor does one whose name
// is a device's.
std::vector<std::string> ListLanguages(const std::string& directory);

#endif

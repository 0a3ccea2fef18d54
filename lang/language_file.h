// Finding and loading the language file of the reader's current language.
#ifndef MTFFCONV_LANG_LANGUAGE_FILE_H
#define MTFFCONV_LANG_LANGUAGE_FILE_H

// The whole text of the first ".lng" file in the reader's language directory whose first line is
// the plug-in's identity line and whose second line names the reader's language, with a NUL
// appended, in a GlobalAlloc block that the caller releases with GlobalFree. NULL when there is
// none.
char* FindLanguageFile();

#endif

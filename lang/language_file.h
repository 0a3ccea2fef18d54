// Finding and loading the language file of the reader's current language.
#ifndef LANG_LANGUAGE_FILE_H
#define LANG_LANGUAGE_FILE_H

// The whole text of the first ".lng" file in `language_dir` whose first line is the plug-in's
// identity line and whose second line names `language_name`, with a NUL appended, in a GlobalAlloc
// block that the caller releases with GlobalFree. NULL when there is none, or when either
// argument is null.
char* FindLanguageFile(const char* language_dir, const char* language_name);

#endif

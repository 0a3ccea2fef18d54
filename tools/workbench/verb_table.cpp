// The list of verbs, with their arguments and help texts.
#include "tools/workbench/verbs.h"

const Verb kVerbs[] = {
    {"info", "info PLUGIN", "the descriptor decoded, and anything out of order",
     "Loads PLUGIN, calls Tarnivel_Plugin_Entry and prints the descriptor: its size, name, the\n"
     "fixed words, the option names with the values stored in option_values, the file mask, the\n"
     "callbacks, the menu and commands with their texts. Then lists what is out of order: a wrong\n"
     "size, a null or foreign callback, a command count that does not match its table, a fixed\n"
     "word that is not what the reader expects. Exit 1 when something is out of order.\n",
     1, 1, "", RunInfo, false},
    {"probe", "probe PLUGIN FILE", "the probe's answer for a document",
     "Hands the bytes of FILE to the probe callback and prints its result: -2 the plug-in takes\n"
     "the document (or it is shorter than the signature), -1 it does not.\n",
     2, 2, "", RunProbe, false},
    {"convert", "convert PLUGIN FILE [--tab-width N] [--out F]", "a document converted",
     "Converts FILE as the reader does (tab width 4 unless --tab-width says otherwise) and prints\n"
     "the result code, the text's length and block size, the text code that HostDetectCode gave,\n"
     "whether HostRecode worked in place, text_end and text_middle (as the Go-to dialog goes to\n"
     "them), and the text itself, or writes the text to F with --out.\n",
     2, 2, "--tab-width= --out=", RunConvert, false},
    {"texts", "texts PLUGIN [--lang-dir D --lang NAME]", "every text that the reader asks for",
     "Asks get_text for every text the reader asks for (title, description, file type, menu and\n"
     "commands) and prints each with where it came from: a line of the language file that serves\n"
     "NAME in D, or the built-in string table. Without --lang the language switch is off.\n",
     1, 1, "--lang-dir= --lang=", RunTexts, false},
    {"options", "options PLUGIN [--lang-dir D --lang NAME] [--press ok|cancel]",
     "the Options dialog",
     "Opens the Options dialog. With --press it runs headless: prints the caption and every\n"
     "control's text and state, presses OK or Cancel, and prints the result and the option values\n"
     "before and after. Without --press it waits for a person (a display is needed).\n",
     1, 1, "--lang-dir= --lang= --press=", RunDialog, false},
    {"about", "about PLUGIN [--lang-dir D --lang NAME] [--press ok|cancel]", "the About dialog",
     "Opens the About dialog (command 51); with --press headless, as for options.\n", 1, 1,
     "--lang-dir= --lang= --press=", RunDialog, false},
    {"goto", "goto PLUGIN [--lang-dir D --lang NAME] [--press ok|cancel]", "the Go-to dialog",
     "Opens the Go-to dialog (command 52); with --press headless, as for options, and prints\n"
     "goto_position before and after.\n",
     1, 1, "--lang-dir= --lang= --press=", RunDialog, false},
    {"check", "check PLUGIN [--seed N] [--json] [--timeout S] [--sample FILE]",
     "a validator: every callback with edge inputs, each check in a child process",
     "Runs a list of checks on PLUGIN, each in a child process of its own, so that a crash or a\n"
     "hang (no answer within S seconds, default 60) is reported and the next check still runs.\n"
     "The checks call the entry repeatedly, the probe and the converter with edge inputs (empty,\n"
     "7 bytes, the signature alone, random bytes, huge tab widths), get_text thousands of times,\n"
     "the dialogs headless, and watch for handle and heap growth, reads past the input and writes\n"
     "past a block. FILE is a document the plug-in takes (default: samples' //mtff// form).\n"
     "Random inputs come from the printed seed; --seed N replays a run. --json prints the report\n"
     "as JSON. Exit 1 when a check fails.\n",
     1, 1, "--seed= --json --timeout= --sample=", RunCheck, false},
    {"check-one", "check-one PLUGIN CHECK --seed N --lang-dir D [--sample FILE]",
     "one check, in this process",
     "Used by check: runs one check in this process and prints its findings.\n", 2, 2,
     "--seed= --sample= --lang-dir=", RunOneCheck, true},
    {"lng-check", "lng-check FILE|DIR [--lang NAME] [--plugin PLUGIN]",
     "why a language file would be passed over, or an entry ignored",
     "Explains, with line numbers, what the plug-in will make of a language file (or of every\n"
     ".lng file in DIR): a byte-order mark, LF-only line ends, an identity line that differs\n"
     "(and how), a header not within the first 1,024 bytes, a NUL byte and what it hides, entries\n"
     "the plug-in never asks for, texts it asks for that the file lacks (they stay in English),\n"
     "duplicates (the first wins), empty entries (the built-in text is used), texts longer than\n"
     "1,023 characters (cut). With --lang, whether the file serves NAME and, for a directory,\n"
     "which file wins. With --plugin, each dialog label is measured in the dialog's font against\n"
     "its control. Exit 1 when anything is found.\n",
     1, 1, "--lang= --plugin=", RunLanguageCheck, false},
    {"lng-template", "lng-template NAME [--plugin PLUGIN] [--out FILE]",
     "a new language file with every text in English, ready to translate",
     "Writes a complete language file for the language NAME (CR LF line ends): the identity line,\n"
     "NAME, and every identifier the plug-in asks for with its English text from the plug-in's\n"
     "string table, each after a comment saying where it appears. PLUGIN defaults to\n"
     "mtffconv.dll beside the workbench; the file goes to standard output unless --out names "
     "one.\n",
     1, 1, "--plugin= --out=", RunLanguageTemplate, false},
};
// Worked out from the array itself, so a row added above is counted without a change here: the
// size of the whole table divided by the size of one row, which gives 11 for the rows as they
// stand. The division has to be done where the full array is visible, since a pointer to the first
// row would give the size of the pointer instead of the table.
const int kVerbCount = sizeof(kVerbs) / sizeof(kVerbs[0]);

// The list of verbs, with their arguments and help texts.
#include "kit/workbench/verbs.h"

// Each row ties one verb name to the function that runs it, together with its usage line, short
// summary, long help, the smallest and largest number of positional arguments and the options it
// takes. The fields go by position, and adjacent string literals join, so a comma lost between
// summary and help would merge the two and shift the later fields. The two numbers match the
// capitalised words after the verb in its usage line: RunLanguageTemplate reads positional[1]
// unchecked, which its 2, 2 allows for. In the option list a trailing "=" marks an option with a
// value: "--seed= --json" pairs with "[--seed N] [--json]". RunDialog serves four rows: options,
// command, about and goto.
const Verb kVerbs[] = {
    {"info", "info PLUGIN", "the descriptor decoded, and anything out of order",
     "Loads PLUGIN, calls Tarnivel_Plugin_Entry and prints the descriptor: its size, name, the\n"
     "fixed words, the option names with the values stored in option_values, the file mask, the\n"
     "callbacks, the menu and commands with their texts, and the numbers a new command may take\n"
     "(N is free where get_text serves no text N and the string table has no string N + 1010,\n"
     "the caption's string of command N). Then lists what is out of order: a wrong size, a null\n"
     "or foreign callback, a command count that does not match its table, a fixed word that is\n"
     "not what the reader expects. Exit 1 when something is out of order.\n",
     1, 1, "", RunInfo, false},
    {"probe", "probe PLUGIN FILE", "the probe's answer for a document",
     "Hands the bytes of FILE to the probe callback and prints its result: -2 the plug-in takes\n"
     "the document (or it is too short for the plug-in to tell), -1 it does not.\n",
     2, 2, "", RunProbe, false},
    {"convert", "convert PLUGIN FILE [--tab-width N] [--out F]", "a document converted",
     "Converts FILE as the reader does (tab width 4 unless --tab-width says otherwise) and prints\n"
     "the result code, the text's length and block size, the text code that HostDetectCode gave,\n"
     "whether HostRecode worked in place, text_end and text_middle (as the Go-to dialog goes to\n"
     "them), and the text itself, or writes the text to F with --out.\n",
     2, 2, "--tab-width= --out=", RunConvert, false},
    {"texts", "texts PLUGIN [--lang-dir D --lang NAME] [--identity TEXT]",
     "every text that the reader asks for",
     "Asks get_text for every text the reader asks for (title, description, file type, menu and\n"
     "commands) and prints each with where it came from: a line of the language file that serves\n"
     "NAME in D, or the built-in string table. Without --lang the language switch is off. The\n"
     "first line of the plug-in's language files is its title (text 1011) unless --identity\n"
     "gives it.\n",
     1, 1, "--lang-dir= --lang= --identity=", RunTexts, false},
    {"options", "options PLUGIN [--lang-dir D --lang NAME] [--press ok|cancel]",
     "the Options dialog",
     "Opens the Options dialog. With --press it runs headless: prints the caption and every\n"
     "control's text and state, presses OK or Cancel, and prints the result and the option values\n"
     "before and after. Without --press it waits for a person (a display is needed).\n",
     1, 1, "--lang-dir= --lang= --press=", RunDialog, false},
    {"command", "command PLUGIN N [--lang-dir D --lang NAME] [--press ok|cancel]",
     "the dialog of the plug-in's command N",
     "Opens the dialog of the command numbered N in the plug-in's command table (info lists its\n"
     "commands, and the numbers still free for a new one). With --press headless, as for\n"
     "options: also prints the dialog template it was made from (its resource identifier), and\n"
     "goto_position before and after where the command answered kGoToChosen (2), having chosen\n"
     "a position.\n",
     2, 2, "--lang-dir= --lang= --press=", RunDialog, false},
    {"about", "about PLUGIN [--lang-dir D --lang NAME] [--press ok|cancel]", "the About dialog",
     "Opens the dialog of the first command of the plug-in's command table (the About command\n"
     "in the template), as command does with that command's number.\n",
     1, 1, "--lang-dir= --lang= --press=", RunDialog, false},
    {"goto", "goto PLUGIN [--lang-dir D --lang NAME] [--press ok|cancel]", "the Go-to dialog",
     "Opens the dialog of the second command of the plug-in's command table (the Go-to command\n"
     "in the template), as command does with that command's number.\n",
     1, 1, "--lang-dir= --lang= --press=", RunDialog, false},
    {"check",
     "check PLUGIN [--seed N] [--json] [--timeout S] [--sample FILE | --samples DIR] "
     "[--identity TEXT]",
     "a validator: every callback with edge inputs, each check in a child process",
     "Loads PLUGIN alone first (a load that fails is reported once), then runs a list of checks,\n"
     "each in a child process of its own, so that a crash, a hang (a callback without an answer\n"
     "within S seconds, default 60) or an end of the process is reported and the next check\n"
     "still runs. The checks call the entry repeatedly, the probe and the converter with edge\n"
     "inputs (empty, each start of a sample, random bytes, huge tab widths), get_text thousands\n"
     "of times, the dialogs headless, the callbacks in a reader's order, and watch for growth of\n"
     "handles, heap, committed memory and GDI and USER objects, reads past the input, writes past\n"
     "a block, into the document or through an earlier call's buffer, and, after every callback,\n"
     "the descriptor, the floating-point control words and windows left open. The samples are\n"
     "the files that match the plug-in's file mask in DIR (default: the folder \"samples\" beside\n"
     "PLUGIN), or FILE alone; without any, the parts that need a document of the format are\n"
     "passed over and say so. The language file of the checks begins with the plug-in's title\n"
     "(text 1011) unless --identity gives the line. Random inputs come from the printed seed;\n"
     "--seed N replays a run. --json prints the report as JSON. Exit 1 when a check fails; when\n"
     "the load fails, the code that info gives.\n",
     1, 1, "--seed= --json --timeout= --sample= --samples= --identity=", RunCheck, false},
    {"check-one", "check-one PLUGIN CHECK --seed N [--lang-dir D] [--sample FILE | --samples DIR]",
     "one check, in this process",
     "Used by check: runs one check (or \"load\", the load alone, or \"samples\", the look at the\n"
     "samples) in this process and prints its findings.\n",
     2, 2, "--seed= --sample= --samples= --lang-dir=", RunOneCheck, true},
    {"lng-check", "lng-check PLUGIN FILE|DIR [--lang NAME] [--identity TEXT] [--unverified]",
     "why a language file would be passed over, or an entry ignored; how far it is translated",
     "Explains, with line numbers, what PLUGIN will make of a language file (or of every .lng\n"
     "file in DIR): a byte-order mark, LF-only line ends, an identity line that differs (and\n"
     "how), a header not within the first 1,024 bytes, a NUL byte and what it hides, entries the\n"
     "plug-in never asks for, duplicates (the first wins), empty entries (the built-in text is\n"
     "used), texts longer than 1,023 characters (cut), and each dialog label measured in the\n"
     "dialog's font against its control. With --lang, whether the file serves NAME (a file for\n"
     "another language is a note) and, for a directory, which file wins. An entry may record the\n"
     "English text it translates in a comment line above it (\"; English: TEXT\", as\n"
     "lng-template writes it): one whose record differs from PLUGIN's English text of today is\n"
     "stale, and both texts are shown; with --unverified, an entry without a record is reported\n"
     "too. The identity line is PLUGIN's title (text 1011) unless --identity gives it. Apart from\n"
     "these errors and warnings, the entries not translated yet: a text the file lacks (it stays\n"
     "in English), an entry marked \"; TRANSLATE:\", and a text left as PLUGIN's English one\n"
     "(unless it holds no letter, is one of PLUGIN's names, or \"; Same as English\" stands above\n"
     "it); each file is counted (\"French: 9 of 18 entries translated; 9 not yet\"). Exit 1 when\n"
     "an error or a warning is found; entries not translated yet are progress, not faults.\n",
     2, 2, "--lang= --identity= --unverified", RunLanguageCheck, false},
    {"lng-template", "lng-template PLUGIN NAME [--identity TEXT] [--out FILE]",
     "a new language file with every text in English, ready to translate",
     "Writes a complete language file of PLUGIN for the language NAME (CR LF line ends): the\n"
     "identity line (PLUGIN's title, text 1011, unless --identity gives it), NAME, and every\n"
     "identifier the plug-in asks for with its English text from its string table, each after a\n"
     "comment saying where it appears and marked \"; TRANSLATE:\", which the translator removes\n"
     "once the entry is translated. What it asks for is learnt from PLUGIN: the texts its\n"
     "get_text serves, and each dialog's texts, found by opening it with a language file whose\n"
     "every entry names its own identifier. The file goes to standard output unless --out names\n"
     "one.\n",
     2, 2, "--identity= --out=", RunLanguageTemplate, false},
};
// Counts the rows from the array itself, so a row added or removed needs no edit here. It has to
// be worked out in this file: verbs.h declares kVerbs without a bound, and sizeof cannot be
// applied to an array of unknown size, so code that walks the table needs this number as its
// limit. The extern declarations in verbs.h matter as well: a const at namespace scope is
// otherwise private to its source file, and without that include neither name would link from
// elsewhere. Both sizes are known at compile time, so the count is ready before any code runs.
const int kVerbCount = sizeof(kVerbs) / sizeof(kVerbs[0]);

// Identifiers of the other plug-in, shared by its resource script and its code: five options,
// four commands, and control and text numbers of its own.
#ifndef KIT_TESTS_OTHER_PLUGIN_OTHER_IDS_H
#define KIT_TESTS_OTHER_PLUGIN_OTHER_IDS_H

#define IDD_OTHER_OPTIONS 610
#define IDD_OTHER_INFO 611
#define IDD_OTHER_JUMP 612
#define IDD_OTHER_RESET 613
#define IDD_OTHER_COUNT 614

// Its commands; each one's caption is the string of its number plus 1010.
#define OTHER_INFO_COMMAND 71
#define OTHER_JUMP_COMMAND 72
#define OTHER_RESET_COMMAND 73
#define OTHER_COUNT_COMMAND 74

#define IDC_OTHER_NAME 301
#define IDC_OTHER_FAST 302
#define IDC_OTHER_SAFE 303
#define IDC_OTHER_MODE_A 304
#define IDC_OTHER_MODE_B 305
#define IDC_OTHER_LEVEL 306
#define IDC_OTHER_NAME_LABEL 311
#define IDC_OTHER_MODE_GROUP 312
// The Info and the Count dialogs have the same controls: a text 321 and OK.
#define IDC_OTHER_INFO_TEXT 321
#define IDC_OTHER_JUMP_START 331
#define IDC_OTHER_JUMP_FINISH 332
#define IDC_OTHER_RESET_TEXT 341

#define IDS_OTHER_TITLE 1011
#define IDS_OTHER_DESCRIPTION 1012
#define IDS_OTHER_FILE_TYPE 1013
#define IDS_OTHER_MENU 1060
#define IDS_OTHER_INFO_CAPTION 1081
#define IDS_OTHER_JUMP_CAPTION 1082
#define IDS_OTHER_RESET_CAPTION 1083
#define IDS_OTHER_COUNT_CAPTION 1084
#define IDS_OTHER_OPTIONS_CAPTION 1201
#define IDS_OTHER_NAME_LABEL 1202
#define IDS_OTHER_FAST 1203
#define IDS_OTHER_SAFE 1204
#define IDS_OTHER_MODE_GROUP 1205
#define IDS_OTHER_MODE_A 1206
#define IDS_OTHER_MODE_B 1207
#define IDS_OTHER_CANCEL 1208
#define IDS_OTHER_INFO_TEXT 1210
#define IDS_OTHER_JUMP_START 1211
#define IDS_OTHER_JUMP_FINISH 1212
#define IDS_OTHER_RESET_TEXT 1213
#define IDS_OTHER_COUNT_TEXT 1214
// In the string table, but asked for by nothing.
#define IDS_OTHER_UNUSED 1300

#endif

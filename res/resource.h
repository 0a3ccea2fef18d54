// Identifiers shared by the resource script and the code.
#ifndef RES_RESOURCE_H
#define RES_RESOURCE_H

// Dialog templates.
#define IDD_OPTIONS 510
#define IDD_ABOUT 511
#define IDD_GOTO 512

// Controls of the Options dialog (OK and Cancel are IDOK and IDCANCEL).
#define IDC_OPTIONS_CHECK 101
#define IDC_OPTIONS_RADIO1 103
#define IDC_OPTIONS_RADIO2 104
#define IDC_OPTIONS_EDIT 105
#define IDC_OPTIONS_COMBO 106
#define IDC_OPTIONS_EDIT_LABEL 1100
#define IDC_OPTIONS_COMBO_LABEL 1101
#define IDC_OPTIONS_RADIO_GROUP 1102

// Controls of the About dialog (OK is IDOK).
#define IDC_ABOUT_TEXT 1100

// Controls of the Go-to dialog (OK and Cancel are IDOK and IDCANCEL).
#define IDC_GOTO_BEGIN 101
#define IDC_GOTO_MIDDLE 102
#define IDC_GOTO_END 103
#define IDC_GOTO_GROUP 1101

// Texts: string-table identifiers, which are also the keys of language-file
// entries, so their values never change.
#define IDS_MESSAGE_TITLE 1001
#define IDS_MESSAGE_MARK 1002
#define IDS_OPEN_ERROR 1003
#define IDS_PLUGIN_TITLE 1011
#define IDS_PLUGIN_DESCRIPTION 1012
#define IDS_FILE_TYPE 1013
#define IDS_OPTIONS_EDIT_LABEL 1020
#define IDS_OPTIONS_COMBO_LABEL 1021
#define IDS_OPTIONS_RADIO_GROUP 1022
#define IDS_OPTIONS_RADIO1 1023
#define IDS_OPTIONS_RADIO2 1024
#define IDS_OPTIONS_CHECK 1025
#define IDS_OPTIONS_CAPTION 1026
#define IDS_CANCEL 1027
#define IDS_MENU 1060
#define IDS_ABOUT_CAPTION 1061
#define IDS_GOTO_CAPTION 1062
#define IDS_GOTO_GROUP 1063
#define IDS_GOTO_BEGIN 1064
#define IDS_GOTO_MIDDLE 1065
#define IDS_GOTO_END 1066

#endif

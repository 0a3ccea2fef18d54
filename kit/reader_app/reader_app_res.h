// Identifiers shared by the stand-in reader's resource script and its code.
#ifndef KIT_READER_APP_READER_APP_RES_H
#define KIT_READER_APP_READER_APP_RES_H

// Menu, accelerators and dialog templates.
#define IDR_MAIN_MENU 100
#define IDR_ACCELERATORS 101
#define IDD_TAB_WIDTH 102

// Controls of the tab width dialog (OK and Cancel are IDOK and IDCANCEL).
#define IDC_TAB_WIDTH_EDIT 201

// Child windows of the main window.
#define IDC_VIEW 301
#define IDC_STATUS 302

// Commands of the reader's own menu.
#define IDM_LOAD_PLUGIN 1001
#define IDM_RELOAD_PLUGIN 1002
#define IDM_OPEN_DOCUMENT 1003
#define IDM_EXIT 1004
#define IDM_TAB_WIDTH_1 1011
#define IDM_TAB_WIDTH_2 1012
#define IDM_TAB_WIDTH_4 1014
#define IDM_TAB_WIDTH_8 1018
#define IDM_TAB_WIDTH_OTHER 1019
#define IDM_LANGUAGE_BUILT_IN 1020
#define IDM_ABOUT_PLUGIN 1030

// Commands made at run time: one per language file, and the plug-in's menu (its commands in the
// order of its command table, then Options).
#define IDM_LANGUAGE_FIRST 1100
#define IDM_LANGUAGE_LAST 1199
#define IDM_PLUGIN_COMMAND_FIRST 1200
#define IDM_PLUGIN_COMMAND_LAST 1263
#define IDM_PLUGIN_OPTIONS 1264

#endif

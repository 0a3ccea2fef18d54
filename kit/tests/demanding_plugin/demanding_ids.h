// The identifiers of the demanding test plug-in, shared by its resource script and its code.
#ifndef TESTS_DEMANDING_PLUGIN_DEMANDING_IDS_H
#define TESTS_DEMANDING_PLUGIN_DEMANDING_IDS_H

// Dialogs: each twice, once without WS_VISIBLE, as a resource editor leaves it by default.
#define IDD_DEMANDING_OPTIONS 300
#define IDD_DEMANDING_OPTIONS_HIDDEN 301
#define IDD_DEMANDING_ABOUT 302
#define IDD_DEMANDING_ABOUT_HIDDEN 303

// Controls.
#define IDC_DEMANDING_LABEL 310
#define IDC_DEMANDING_CHECK 311
#define IDC_DEMANDING_LIST 312
#define IDC_DEMANDING_ABOUT_TEXT 313
#define IDC_DEMANDING_CROWD 400  // the first of the crowd of labels

// The one command.
#define DEMANDING_ABOUT_COMMAND 51

// Texts: those the contract numbers, then the dialogs' own.
#define IDS_DEMANDING_TITLE 1011
#define IDS_DEMANDING_DESCRIPTION 1012
#define IDS_DEMANDING_FILE_TYPE 1013
#define IDS_DEMANDING_MENU 1060
#define IDS_DEMANDING_ABOUT_COMMAND 1061
#define IDS_DEMANDING_OPTIONS_CAPTION 2001
#define IDS_DEMANDING_LABEL 2002
#define IDS_DEMANDING_CHECK 2003
#define IDS_DEMANDING_ITEM_FIRST 2004
#define IDS_DEMANDING_ITEM_SECOND 2005
#define IDS_DEMANDING_ITEM_THIRD 2006
#define IDS_DEMANDING_CANCEL 2007
#define IDS_DEMANDING_SUFFIX 2008
#define IDS_DEMANDING_ABOUT_CAPTION 2101
#define IDS_DEMANDING_ABOUT_TEXT 2102
#define IDS_DEMANDING_LETTERS 2103  // letters beyond ASCII, never shown

#endif

// Identifiers of the long-header test plug-in, shared by its resource script and its code: one
// option, no commands.
#ifndef TESTS_LONG_HEADER_PLUGIN_LONG_HEADER_IDS_H
#define TESTS_LONG_HEADER_PLUGIN_LONG_HEADER_IDS_H

#define IDD_RECORDS_OPTIONS 710

#define IDC_RECORDS_BREAKS 401

#define IDS_RECORDS_TITLE 1011
#define IDS_RECORDS_DESCRIPTION 1012
#define IDS_RECORDS_FILE_TYPE 1013
#define IDS_RECORDS_MENU 1060
#define IDS_RECORDS_OPTIONS_CAPTION 1201
#define IDS_RECORDS_BREAKS 1202
#define IDS_RECORDS_CANCEL 1203

#endif

// Resource ids of Korvane: dialog templates, bitmaps, the icon and the controls the code
// addresses by name. Numbers are those of the program's resource script.
#pragma once

// ---- icon
#define IDR_MAINFRAME 128

// ---- dialog templates
#define IDD_KORVANE_DIALOG 102
#define IDD_DOS_HEADER 129
#define IDD_FILE_HEADER 130
#define IDD_SECTION_HEADER 131
#define IDD_OPTION_HEADER 132
#define IDD_EXPORT_TABLE 133
#define IDD_IMPORT_TABLE 134
#define IDD_ABOUT 135

// ---- bitmaps
#define IDB_ABOUT_PHOTO 136
#define IDB_CLOSE_HOT 137
#define IDB_CLOSE 138
#define IDB_MIN_HOT 139
#define IDB_MIN 140
#define IDB_RESTORE 143
#define IDB_MAXIMIZE 144

// ---- main dialog (102)
#define IDC_PATH 1000
#define IDC_BROWSE 1001
#define IDC_ENTRY_POINT 1002
#define IDC_IMAGE_BASE 1003
#define IDC_CODE_BASE 1004
#define IDC_DATA_BASE 1005
#define IDC_PE_HEADER_OFFSET 1006
#define IDC_OPTIONAL_HEADER_OFFSET 1007
#define IDC_FILE_VERSION 1008
#define IDC_IMAGE_SIZE 1009
#define IDC_CODE_SIZE 1010
#define IDC_CREATION_TIME 1011
#define IDC_MORE_DOS 1012
#define IDC_FILE_HEADER_OFFSET 1013
#define IDC_SECTION_TABLE_OFFSET 1014
#define IDC_PE_OFFSET 1015
#define IDC_MORE_FILE 1016
#define IDC_SECTION_COUNT 1017
#define IDC_MORE_SECTIONS 1018
#define IDC_SECTION_BASE 1019
#define IDC_EXIT 1022
#define IDC_ABOUT 1023
#define IDC_SUBSYSTEM 1025
#define IDC_CHECKSUM 1026
#define IDC_FILE_ALIGNMENT 1027
#define IDC_SECTION_ALIGNMENT 1028
#define IDC_RVA_COUNT 1029
#define IDC_MORE_OPTIONAL 1031
#define IDC_MORE_IMPORTS 1034
#define IDC_MORE_EXPORTS 1035

// ---- detail views (129 to 134): the field edits are numbered from here in field order
#define IDC_FIRST_FIELD 1000
#define IDC_LIST_DIRECTORIES 1030  // 132, list box
#define IDC_LIST_SECTIONS 1024     // 131
#define IDC_LIST_EXPORTS 1030      // 133
#define IDC_LIST_DLLS 1030         // 134, upper list
#define IDC_LIST_FUNCTIONS 1024    // 134, lower list

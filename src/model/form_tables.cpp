// The stored forms: the records of every script line form and question form,
// their label and static texts, and the fields and labels of the three
// configuration pages. The code never lays out a form itself; it walks these.
#include "model/tables.h"

namespace qs {
namespace {

// Flag bytes of the script form records, spelled by what the record is.
constexpr uint8_t Text(int modeEntry) {  // text field edited with InputModeTable entry 8..15
    return static_cast<uint8_t>((modeEntry - 8) << 4);
}
constexpr uint8_t Below = 0x04;        // the field stands on the row below its label
constexpr uint8_t NoColon = 0x08;      // no ":" after the label
constexpr uint8_t Choice = 0x01;       // two states, "No "/"Yes"
constexpr uint8_t PauseChoice = 0x11;  // two states, "Continue"/"Pause   "
constexpr uint8_t Script = 0x84;       // plain text below its label that names a script file
constexpr uint8_t Static = 0x80;       // a text block, no field
constexpr uint8_t Label = 0x00;        // a label alone
constexpr uint8_t Display = 0x8C;      // the description of the form's first (coded) value

constexpr uint8_t EmptyText = EmptyFormText;

}  // namespace

// Numbered in the order the records first use them. Entry 66 is the empty
// text, shared by every record that draws no label; the others are distinct.
// clang-format off
// NOLINTBEGIN(bugprone-suspicious-missing-comma): a text of several lines is one literal a line
const std::string_view FormTextTable[FormTextCount + 1] = {
    "",
    /*  1 */ "The Text will be written to the Answer file but not displayed to the User.",
    /*  2 */ "The Text will be written to the Answer file and displayed to the User.",
    /*  3 */ "The Text will be displayed to the User but not written to the Answer file.",
    /*  4 */ "The Text will be written to the Caller Log file but not written to the\x13"
             "Answer file or displayed to the User.",
    /*  5 */ "The file is displayed via DISPFILE so if you do not include an extension\x13"
             "PCBoard will display a Security Level/Graphics/Language appropriately.",
    /*  6 */ "Condition:     =",
    /*  7 */ "FileName",
    /*  8 */ "Normal Security Level",
    /*  9 */ "Expired Security Level",
    /* 10 */ "Days till Expiration",
    /* 11 */ "Adj. to Time for Today",
    /* 12 */ "Adj. to Total Files",
    /* 13 */ "Adj. to Total Bytes",
    /* 14 */ "Adj. to Daily Dl Byte",
    /* 15 */ "Reg Conf List",
    /* 16 */ "Exp Conf List",
    /* 17 */ "Default Info:",
    /* 18 */ "Conference",
    /* 19 */ "To User",
    /* 20 */ "From User",
    /* 21 */ "Subject",
    /* 22 */ "Security",
    /* 23 */ "Pack Date",
    /* 24 */ "Rtrn Rcpt",
    /* 25 */ "Echoed",
    /* 26 */ "Leave filename blank to send answers via Message File below",
    /* 27 */ "(empty defaults to Main Board)",
    /* 28 */ "(empty defaults to current caller)\x13"
             "(empty defaults to current caller)\x13"
             "\x13"
             "(empty defaults to N)\x13"
             "(empty defaults to None)",
    /* 29 */ "This will place the User in a specific conference (via LASTIN).",
    /* 30 */ "Test Type:     =",
    /* 31 */ "Minimum",
    /* 32 */ "Maximum",
    /* 33 */ "Script to run if",
    /* 34 */ "if Test is True (YES, Male, or within range)",
    /* 35 */ "if Test is False (NO, Female or NOT within range)",
    /* 36 */ "PPE to execute",
    /* 37 */ "Command Line",
    /* 38 */ "Program to execute",
    /* 39 */ "Search CMD.LST",
    /* 40 */ "Command Line to execute",
    /* 41 */ "Write to Field",
    /* 42 */ "@",
    /* 43 */ "for    characters",
    /* 44 */ "The Last Answer will be written into the Users record in the selected\x13"
             "field. Data already in the field will remain and only the portion\x13"
             "specified will be overwritten. This allows combining several answers\x13"
             "into a single field.",
    /* 45 */ "Read from Field",
    /* 46 */ "This will read the data from the Users file to be used as the default\x13"
             "to the question. This allows using Querioscan to maintain data in the\x13"
             "Users file allowing the User to change previously set data.",
    /* 47 */ "NOTE: Default Answers specified in the script will be ignored when using\x13"
             "this feature (only on the question involved).",
    /* 48 */ "Field to test",
    /* 49 */ "Filename for the list of words to check field for",
    /* 50 */ "Test User Field clears the Default Answer so do not use it right\x13"
             "after using Set Default Answer or you will just clear the default out.",
    /* 51 */ "If a portion of the script file is being skipped, this will stop the\x13"
             "skipping and the rest of the script file will continue processing again.",
    /* 52 */ "This allows skipping a portion of the script file, and stop at a specific\x13"
             "label. This will stop the skipping and the rest of the script file will\x13"
             "continue processing again if the LabelName specified matches the text\x13"
             "issued in the special ScriptName.",
    /* 53 */ "Action",
    /* 54 */ "This allows asking questions that do not get written to the log file\x13"
             "(neither do the answers).",
    /* 55 */ "Log:   =",
    /* 56 */ "List of phone numbers to check",
    /* 57 */ "CID Blocked",
    /* 58 */ "Outside Area",
    /* 59 */ "Script to run if a match is found",
    /* 60 */ "Script to run if a match is NOT found",
    /* 61 */ "Input Type",
    /* 62 */ "Min Length",
    /* 63 */ "Max Length",
    /* 64 */ "Default Flags",
    /* 65 */ "Default Answer",
    /* 66 */ "",
    /* 67 */ "Filename for the list of words to check answer for",
    /* 68 */ "Skip Answer",
    /* 69 */ "Min Age",
    /* 70 */ "Max Age",
    /* 71 */ "Gender required to run either script",
    /* 72 */ "within age range",
    /* 73 */ "NOT within age range",
    /* 74 */ "Min Answer",
    /* 75 */ "Max Answer",
    /* 76 */ "Allow answer to be outside range",
    /* 77 */ "within numeric range",
    /* 78 */ "NOT within numeric range",
    /* 79 */ "Responses available (Blank = Default from Config)",
    /* 80 */ "Responses available (Blank = YESCHAR()+NOCHAR())",
    /* 81 */ "Yes",
    /* 82 */ "No",
    /* 83 */ "Male",
    /* 84 */ "Female",
    /* 85 */ "User allowed not to answer question",
    /* 86 */ "BirthDate age matches",
    /* 87 */ "BirthDate age is different",
    /* 88 */ "verification matches",
    /* 89 */ "verification fails",
};
// NOLINTEND(bugprone-suspicious-missing-comma)
// clang-format on

// Columns: label row, label column, colon column, width, help, slot, flags,
// text. A value display keeps the first entry of its value list in the colon
// column and, in the help column, 1 when its text is led by "= ". A field on
// the row below its label starts at the label's column; one without a colon
// stands at colon column + 2. A hidden field (row 0) is not drawn but still
// takes its place in the line.
// clang-format off
const FieldDef ScriptFieldTable[ScriptFieldCount + 1] = {
    {},
    // Text lines > & # @ %
    /*   1 */ {8, 3, 0, 0, 0, 0, Static, 1},                  // static: The Text will be written to the An...
    /*   2 */ {8, 3, 0, 0, 0, 0, Static, 2},                  // static: The Text will be written to the An...
    /*   3 */ {8, 3, 0, 0, 0, 0, Static, 3},                  // static: The Text will be displayed to the ...
    /*   4 */ {8, 3, 0, 0, 0, 0, Static, 4},                  // static: The Text will be written to the Ca...
    /*   5 */ {8, 3, 0, 0, 0, 0, Static, 5},                  // static: The file is displayed via DISPFILE...

    // Register User (R: 6-17 without 8) and Indirect Register User (I: 6-18)
    /*   6 */ {7, 3, 12, 3, 58, 0, Text(13), 6},              // Condition:     =
    /*   7 */ {7, 18, 58, 0, 1, 0, Display, EmptyText},       // value display
    /*   8 */ {8, 4, 12, 54, 139, 4, Text(8), 7},             // FileName
    /*   9 */ {10, 3, 24, 4, 96, 384, Text(10), 8},           // Normal Security Level
    /*  10 */ {10, 42, 64, 4, 98, 388, Text(10), 9},          // Expired Security Level
    /*  11 */ {11, 3, 24, 8, 100, 392, Text(9), 10},          // Days till Expiration
    /*  12 */ {11, 42, 64, 8, 101, 456, Text(11), 11},        // Adj. to Time for Today
    /*  13 */ {12, 3, 24, 8, 102, 464, Text(11), 12},         // Adj. to Total Files
    /*  14 */ {12, 42, 64, 8, 103, 472, Text(11), 13},        // Adj. to Total Bytes
    /*  15 */ {13, 3, 24, 8, 104, 480, Text(11), 14},         // Adj. to Daily Dl Byte
    /*  16 */ {15, 3, 16, 60, 105, 488, Text(12), 15},        // Reg Conf List
    /*  17 */ {16, 3, 16, 60, 106, 548, Text(12), 16},        // Exp Conf List
    /*  18 */ {9, 3, 0, 0, 0, 0, Static, 17},                 // static: Default Info:

    // Message (M)
    /*  19 */ {7, 3, 13, 4, 141, 0, Text(9), 18},             // Conference
    /*  20 */ {8, 6, 13, 25, 142, 4, Text(8), 19},            // To User
    /*  21 */ {9, 4, 13, 25, 143, 80, Text(8), 20},           // From User
    /*  22 */ {10, 6, 13, 25, 144, 156, Text(8), 21},         // Subject
    /*  23 */ {11, 5, 13, 1, 145, 232, Text(8), 22},          // Security
    /*  24 */ {12, 4, 13, 10, 146, 308, Text(8), 23},         // Pack Date
    /*  25 */ {13, 4, 13, 3, 147, 384, Choice, 24},           // Rtrn Rcpt
    /*  26 */ {14, 7, 13, 3, 148, 388, Choice, 25},           // Echoed
    /*  27 */ {15, 5, 13, 64, 149, 392, Text(8), 7},          // FileName
    /*  28 */ {16, 14, 0, 0, 0, 0, Static, 26},               // static: Leave filename blank to send answe...
    /*  29 */ {7, 41, 0, 0, 0, 0, Static, 27},                // static: (empty defaults to Main Board)
    /*  30 */ {8, 41, 0, 0, 0, 0, Static, 28},                // static: (empty defaults to current caller)...

    // Join Conference (J)
    /*  31 */ {7, 3, 13, 4, 152, 0, Text(9), 18},             // Conference
    /*  32 */ {7, 41, 0, 0, 0, 0, Static, 27},                // static: (empty defaults to Main Board)
    /*  33 */ {9, 3, 0, 0, 0, 0, Static, 29},                 // static: This will place the User in a spec...

    // Branch to New Script (B)
    /*  34 */ {7, 3, 12, 3, 73, 0, Text(13), 30},             // Test Type:     =
    /*  35 */ {7, 18, 73, 0, 1, 0, Display, EmptyText},       // value display
    /*  36 */ {8, 5, 12, 3, 153, 4, Text(9), 31},             // Minimum
    /*  37 */ {8, 21, 28, 3, 154, 80, Text(9), 32},           // Maximum
    /*  38 */ {10, 3, 61, 76, 155, 156, Script, 33},          // Script to run if
    /*  39 */ {10, 17, 0, 0, 0, 0, Label, 34},                // label: if Test is True (YES, Male, or wit...
    /*  40 */ {13, 3, 66, 76, 156, 232, Script, 33},          // Script to run if
    /*  41 */ {13, 17, 0, 0, 0, 0, Label, 35},                // label: if Test is False (NO, Female or NO...

    // CALL another .PPE (C)
    /*  42 */ {7, 3, 12, 3, 73, 0, Text(13), 30},             // Test Type:     =
    /*  43 */ {7, 18, 73, 0, 1, 0, Display, EmptyText},       // value display
    /*  44 */ {8, 5, 12, 3, 153, 4, Text(9), 31},             // Minimum
    /*  45 */ {8, 21, 28, 3, 154, 80, Text(9), 32},           // Maximum
    /*  46 */ {10, 3, 62, 76, 157, 156, Text(8) | Below, 36}, // PPE to execute
    /*  47 */ {10, 18, 0, 0, 0, 0, Label, 34},                // label: if Test is True (YES, Male, or wit...
    /*  48 */ {13, 3, 15, 76, 158, 232, Text(8) | Below, 37}, // Command Line

    // SHELL to external program (S)
    /*  49 */ {7, 3, 12, 3, 73, 0, Text(13), 30},             // Test Type:     =
    /*  50 */ {7, 18, 73, 0, 1, 0, Display, EmptyText},       // value display
    /*  51 */ {8, 5, 12, 3, 153, 4, Text(9), 31},             // Minimum
    /*  52 */ {8, 21, 28, 3, 154, 80, Text(9), 32},           // Maximum
    /*  53 */ {10, 3, 66, 76, 159, 156, Text(8) | Below, 38}, // Program to execute
    /*  54 */ {10, 22, 0, 0, 0, 0, Label, 34},                // label: if Test is True (YES, Male, or wit...
    /*  55 */ {13, 3, 15, 76, 162, 232, Text(8) | Below, 37}, // Command Line

    // Execute PCBoard Command (E)
    /*  56 */ {7, 3, 12, 3, 73, 0, Text(13), 30},             // Test Type:     =
    /*  57 */ {7, 18, 73, 0, 1, 0, Display, EmptyText},       // value display
    /*  58 */ {8, 5, 12, 3, 153, 4, Text(9), 31},             // Minimum
    /*  59 */ {8, 21, 28, 3, 154, 80, Text(9), 32},           // Maximum
    /*  60 */ {10, 3, 17, 3, 163, 156, Choice | Below, 39},   // Search CMD.LST
    /*  61 */ {13, 3, 71, 76, 164, 232, Text(8) | Below, 40}, // Command Line to execute
    /*  62 */ {13, 27, 0, 0, 0, 0, Label, 34},                // label: if Test is True (YES, Male, or wit...

    // Write to Users File (W)
    /*  63 */ {7, 3, 17, 2, 37, 0, Text(13), 41},             // Write to Field
    /*  64 */ {7, 48, 37, 0, 0, 0, Display, EmptyText},       // value display
    /*  65 */ {7, 22, 22, 2, 165, 4, Text(9) | NoColon, 42},  // @
    /*  66 */ {7, 27, 29, 2, 166, 80, Text(9) | NoColon, 43}, // for    characters
    /*  67 */ {10, 3, 61, 76, 155, 156, Script, 33},          // Script to run if
    /*  68 */ {10, 17, 0, 0, 0, 0, Label, 34},                // label: if Test is True (YES, Male, or wit...
    /*  69 */ {13, 3, 66, 76, 156, 232, Script, 33},          // Script to run if
    /*  70 */ {13, 17, 0, 0, 0, 0, Label, 35},                // label: if Test is False (NO, Female or NO...
    /*  71 */ {17, 3, 0, 0, 0, 0, Static, 44},                // static: The Last Answer will be written in...

    // Set Default Answer (D)
    /*  72 */ {7, 3, 18, 2, 36, 0, Text(13), 45},             // Read from Field
    /*  73 */ {7, 48, 36, 0, 0, 0, Display, EmptyText},       // value display
    /*  74 */ {7, 23, 23, 2, 167, 4, Text(9) | NoColon, 42},  // @
    /*  75 */ {7, 28, 30, 2, 168, 80, Text(9) | NoColon, 43}, // for    characters
    /*  76 */ {10, 3, 0, 0, 0, 0, Static, 46},                // static: This will read the data from the U...
    /*  77 */ {14, 3, 0, 0, 0, 0, Static, 47},                // static: NOTE: Default Answers specified in...

    // Test User Field (T)
    /*  78 */ {7, 3, 16, 2, 36, 0, Text(13), 48},             // Field to test
    /*  79 */ {7, 46, 36, 0, 0, 0, Display, EmptyText},       // value display
    /*  80 */ {10, 3, 52, 76, 169, 156, Text(8) | Below, 49}, // Filename for the list of words to ...
    /*  81 */ {13, 3, 61, 76, 155, 232, Script, 33},          // Script to run if
    /*  82 */ {13, 17, 0, 0, 0, 0, Label, 34},                // label: if Test is True (YES, Male, or wit...
    /*  83 */ {16, 3, 66, 76, 156, 308, Script, 33},          // Script to run if
    /*  84 */ {16, 17, 0, 0, 0, 0, Label, 35},                // label: if Test is False (NO, Female or NO...
    /*  85 */ {19, 3, 0, 0, 0, 0, Static, 50},                // static: Test User Field clears the Default...

    // Stop Skipping Questions ($) and Label (:)
    /*  86 */ {8, 3, 0, 0, 0, 0, Static, 51},                 // static: If a portion of the script file is...
    /*  87 */ {8, 3, 0, 0, 0, 0, Static, 52},                 // static: This allows skipping a portion of ...

    // Pause log file (P)
    /*  88 */ {7, 3, 9, 8, 172, 0, PauseChoice, 53},          // Action
    /*  89 */ {9, 3, 0, 0, 0, 0, Static, 54},                 // static: This allows asking questions that ...

    // Caller ID Testing (!)
    /*  90 */ {7, 3, 6, 1, 81, 0, Text(13), 55},              // Log:   =
    /*  91 */ {7, 10, 81, 0, 1, 0, Display, EmptyText},       // value display
    /*  92 */ {9, 3, 33, 76, 173, 4, Text(8) | Below, 56},    // List of phone numbers to check
    /*  93 */ {11, 3, 31, 76, 174, 80, Script, 33},           // Script to run if
    /*  94 */ {11, 20, 0, 0, 0, 0, Label, 57},                // label: CID Blocked
    /*  95 */ {13, 3, 32, 76, 175, 156, Script, 33},          // Script to run if
    /*  96 */ {13, 20, 0, 0, 0, 0, Label, 58},                // label: Outside Area
    /*  97 */ {15, 3, 36, 76, 176, 232, Script, 59},          // Script to run if a match is found
    /*  98 */ {17, 3, 40, 76, 177, 308, Script, 60},          // Script to run if a match is NOT fo...

    // Question input types. Every form has its eight value places at the slots
    // 0, 64, 67, 70, 75, 151, 227, 303 of the question buffer.
    // Text (T); record 99 alone is the form of an invalid input type
    /*  99 */ {7, 3, 13, 64, 25, 0, Text(14), 61},            // Input Type
    /* 100 */ {8, 3, 13, 3, 180, 64, Text(9), 62},            // Min Length
    /* 101 */ {8, 22, 32, 3, 181, 67, Text(9), 63},           // Max Length
    /* 102 */ {8, 39, 52, 5, 182, 70, Text(9), 64},           // Default Flags
    /* 103 */ {10, 3, 17, 76, 183, 75, Text(8) | Below, 65},  // Default Answer
    /* 104 */ {13, 3, 53, 76, 169, 151, Text(8) | Below, 67}, // Filename for the list of words to ...
    /* 105 */ {16, 3, 36, 76, 178, 227, Script, 59},          // Script to run if a match is found
    /* 106 */ {0, 0, 0, 0, 0, 0, 0, EmptyText},               // placeholder
    /* 107 */ {19, 3, 40, 76, 179, 303, Script, 60},          // Script to run if a match is NOT fo...
    /* 108 */ {0, 0, 0, 0, 0, 0, 0, EmptyText},               // placeholder

    // Credit Card (C)
    /* 109 */ {7, 3, 13, 64, 25, 0, Text(14), 61},            // Input Type
    /* 110 */ {8, 3, 13, 3, 180, 64, Text(9), 62},            // Min Length
    /* 111 */ {0, 0, 0, 3, 0, 67, Text(9), EmptyText},        // hidden
    /* 112 */ {0, 0, 0, 5, 0, 70, Text(9), EmptyText},        // hidden
    /* 113 */ {0, 0, 0, 76, 183, 75, Text(9), 65},            // hidden, Default Answer
    /* 114 */ {0, 0, 0, 76, 195, 151, Text(8), EmptyText},    // hidden
    /* 115 */ {0, 0, 0, 76, 196, 227, Script, EmptyText},     // hidden
    /* 116 */ {0, 0, 0, 0, 0, 0, 0, EmptyText},               // placeholder
    /* 117 */ {0, 0, 0, 76, 197, 303, Script, EmptyText},     // hidden
    /* 118 */ {0, 0, 0, 0, 0, 0, 0, EmptyText},               // placeholder

    // Date (D)
    /* 119 */ {7, 3, 13, 64, 25, 0, Text(14), 61},            // Input Type
    /* 120 */ {0, 0, 0, 3, 0, 64, Text(9), EmptyText},        // hidden
    /* 121 */ {0, 0, 0, 3, 0, 67, Text(9), EmptyText},        // hidden
    /* 122 */ {8, 41, 52, 3, 184, 70, Choice, 68},            // Skip Answer
    /* 123 */ {10, 3, 17, 12, 183, 75, Text(8) | Below, 65},  // Default Answer
    /* 124 */ {0, 0, 0, 76, 0, 151, Text(8), EmptyText},      // hidden
    /* 125 */ {0, 0, 0, 76, 0, 227, Text(8), EmptyText},      // hidden
    /* 126 */ {0, 0, 0, 0, 0, 0, 0, EmptyText},               // placeholder
    /* 127 */ {0, 0, 0, 76, 0, 303, Text(8), EmptyText},      // hidden
    /* 128 */ {0, 0, 0, 0, 0, 0, 0, EmptyText},               // placeholder

    // BirthDate (B)
    /* 129 */ {7, 3, 13, 64, 25, 0, Text(14), 61},            // Input Type
    /* 130 */ {8, 6, 13, 3, 185, 64, Text(9), 69},            // Min Age
    /* 131 */ {8, 25, 32, 3, 186, 67, Text(9), 70},           // Max Age
    /* 132 */ {8, 41, 52, 3, 184, 70, Choice, 68},            // Skip Answer
    /* 133 */ {10, 3, 17, 10, 183, 75, Text(8) | Below, 65},  // Default Answer
    /* 134 */ {13, 3, 39, 10, 187, 151, Text(8) | Below, 71}, // Gender required to run either scri...
    /* 135 */ {16, 3, 36, 76, 188, 227, Script, 33},          // Script to run if
    /* 136 */ {16, 20, 0, 0, 0, 0, Label, 72},                // label: within age range
    /* 137 */ {19, 3, 40, 76, 189, 303, Script, 33},          // Script to run if
    /* 138 */ {19, 20, 0, 0, 0, 0, Label, 73},                // label: NOT within age range

    // Numeric (N)
    /* 139 */ {7, 3, 13, 64, 25, 0, Text(14), 61},            // Input Type
    /* 140 */ {8, 3, 13, 3, 190, 64, Text(9), 74},            // Min Answer
    /* 141 */ {8, 22, 32, 3, 191, 67, Text(9), 75},           // Max Answer
    /* 142 */ {0, 0, 0, 5, 0, 70, Text(9), EmptyText},        // hidden
    /* 143 */ {10, 3, 17, 10, 183, 75, Text(9) | Below, 65},  // Default Answer
    /* 144 */ {13, 3, 35, 3, 192, 151, Choice | Below, 76},   // Allow answer to be outside range
    /* 145 */ {16, 3, 40, 76, 193, 227, Script, 33},          // Script to run if
    /* 146 */ {16, 20, 0, 0, 0, 0, Label, 77},                // label: within numeric range
    /* 147 */ {19, 3, 44, 76, 194, 303, Script, 33},          // Script to run if
    /* 148 */ {19, 20, 0, 0, 0, 0, Label, 78},                // label: NOT within numeric range

    // Phone Number (P)
    /* 149 */ {7, 3, 13, 64, 25, 0, Text(14), 61},            // Input Type
    /* 150 */ {8, 3, 13, 3, 180, 64, Text(9), 62},            // Min Length
    /* 151 */ {0, 0, 0, 3, 0, 67, Text(9), EmptyText},        // hidden
    /* 152 */ {8, 39, 52, 5, 182, 70, Text(8), 64},           // Default Flags
    /* 153 */ {10, 3, 17, 20, 183, 75, Text(8) | Below, 65},  // Default Answer
    /* 154 */ {0, 0, 0, 10, 198, 151, Text(8), 79},           // hidden, Responses available (Blank = Defau...
    /* 155 */ {0, 0, 0, 76, 199, 227, Script, EmptyText},     // hidden
    /* 156 */ {0, 0, 0, 0, 0, 0, 0, EmptyText},               // placeholder
    /* 157 */ {0, 0, 0, 76, 200, 303, Script, EmptyText},     // hidden
    /* 158 */ {0, 0, 0, 0, 0, 0, 0, EmptyText},               // placeholder

    // Yes/No (Y)
    /* 159 */ {7, 3, 13, 64, 25, 0, Text(14), 61},            // Input Type
    /* 160 */ {8, 3, 13, 3, 180, 64, Text(9), 62},            // Min Length
    /* 161 */ {0, 0, 0, 3, 0, 67, Text(9), EmptyText},        // hidden
    /* 162 */ {0, 0, 0, 5, 0, 70, Text(9), EmptyText},        // hidden
    /* 163 */ {10, 3, 17, 20, 183, 75, Text(9) | Below, 65},  // Default Answer
    /* 164 */ {13, 3, 51, 10, 195, 151, Text(8) | Below, 80}, // Responses available (Blank = YESCH...
    /* 165 */ {16, 3, 23, 76, 196, 227, Script, 33},          // Script to run if
    /* 166 */ {16, 20, 0, 0, 0, 0, Label, 81},                // label: Yes
    /* 167 */ {19, 3, 22, 76, 197, 303, Script, 33},          // Script to run if
    /* 168 */ {19, 20, 0, 0, 0, 0, Label, 82},                // label: No

    // Gender (S)
    /* 169 */ {7, 3, 13, 64, 25, 0, Text(14), 61},            // Input Type
    /* 170 */ {8, 3, 13, 3, 180, 64, Text(9), 62},            // Min Length
    /* 171 */ {0, 0, 0, 3, 0, 67, Text(9), EmptyText},        // hidden
    /* 172 */ {8, 39, 52, 5, 182, 70, Text(8), 64},           // Default Flags
    /* 173 */ {10, 3, 17, 20, 183, 75, Text(8) | Below, 65},  // Default Answer
    /* 174 */ {13, 3, 52, 10, 198, 151, Text(8) | Below, 79}, // Responses available (Blank = Defau...
    /* 175 */ {16, 3, 24, 76, 199, 227, Script, 33},          // Script to run if
    /* 176 */ {16, 20, 0, 0, 0, 0, Label, 83},                // label: Male
    /* 177 */ {19, 3, 26, 76, 200, 303, Script, 33},          // Script to run if
    /* 178 */ {19, 20, 0, 0, 0, 0, Label, 84},                // label: Female

    // Age (A)
    /* 179 */ {7, 3, 13, 64, 25, 0, Text(14), 61},            // Input Type
    /* 180 */ {8, 3, 13, 3, 180, 64, Text(9), 62},            // Min Length
    /* 181 */ {0, 0, 0, 3, 0, 67, Text(9), EmptyText},        // hidden
    /* 182 */ {0, 0, 0, 5, 0, 70, Text(9), EmptyText},        // hidden
    /* 183 */ {10, 3, 17, 3, 183, 75, Text(8) | Below, 65},   // Default Answer
    /* 184 */ {13, 3, 38, 3, 0, 151, Choice | Below, 85},     // User allowed not to answer questio...
    /* 185 */ {16, 3, 41, 76, 201, 227, Script, 33},          // Script to run if
    /* 186 */ {16, 20, 0, 0, 0, 0, Label, 86},                // label: BirthDate age matches
    /* 187 */ {19, 3, 46, 76, 202, 303, Script, 33},          // Script to run if
    /* 188 */ {19, 20, 0, 0, 0, 0, Label, 87},                // label: BirthDate age is different

    // Verification (V)
    /* 189 */ {7, 3, 13, 64, 25, 0, Text(14), 61},            // Input Type
    /* 190 */ {8, 3, 13, 3, 180, 64, Text(9), 62},            // Min Length
    /* 191 */ {8, 22, 32, 3, 181, 67, Text(9), 63},           // Max Length
    /* 192 */ {8, 39, 52, 5, 182, 70, Text(9), 64},           // Default Flags
    /* 193 */ {10, 3, 17, 76, 183, 75, Text(8) | Below, 65},  // Default Answer
    /* 194 */ {13, 3, 38, 3, 0, 151, Choice | Below, 85},     // User allowed not to answer questio...
    /* 195 */ {16, 3, 40, 76, 203, 227, Script, 33},          // Script to run if
    /* 196 */ {16, 20, 0, 0, 0, 0, Label, 88},                // label: verification matches
    /* 197 */ {19, 3, 38, 76, 204, 303, Script, 33},          // Script to run if
    /* 198 */ {19, 20, 0, 0, 0, 0, Label, 89},                // label: verification fails

    // The three records outside every form, edited by the script editor itself.
    // 199, the line type character: the editor prints "Line Type" and its ":"
    // on its own, so the record carries no label text and draws no colon; the
    // label column is where that text stands.
    /* 199 */ {5, 3, 12, 1, 1, 0, Text(14) | NoColon, EmptyText},
    // 200, the free text: it has no label, so it is encoded as an empty label
    // standing at the field's own place (colon column + 2 = column 3). The text
    // lives with the editing level, not in a form buffer, so its slot is unused.
    /* 200 */ {6, 3, 1, 76, 215, 0, Text(8) | NoColon, EmptyText},
    // 201 draws nothing and takes no value: the form of an undefined line, and
    // what the editor uses for positions that have no record.
    /* 201 */ {0, 0, 0, 0, 0, 0, 0, EmptyText},
};
// clang-format on

namespace {
constexpr uint8_t TextMode(int entry) {  // text field edited with InputModeTable entry 0..15
    return static_cast<uint8_t>(entry << 4);
}
constexpr uint8_t ScriptName = 0xF4;  // the beginning script file: F2 opens it
constexpr uint8_t TwoState = 0x01;
constexpr uint8_t ThreeState = 0x02;
}  // namespace

// Columns: field row, field column, up, down, width, help, slot, flags.
// Slots are laid out in field order: a text takes its width, a choice two
// bytes; 992 of the 1093 bytes are used. The hidden places 10 and 22 keep a
// slot but have no column and no width, so they are never edited or stored;
// their row is their label's. Field 44 is a heading with no value.
// clang-format off
const ConfigFieldDef ConfigFieldTable[ConfigFieldCount + 1] = {
    {},
    {10, 3, 5, 2, 76, 87, 0, TextMode(7)},          //  1 Welcome Screen to be displayed befor
    {13, 3, 1, 3, 76, 88, 76, TextMode(7)},         //  2 Path for Script Files:
    {16, 3, 2, 4, 76, 89, 152, ScriptName},         //  3 Beginning Script File:
    {19, 3, 3, 5, 76, 90, 228, TextMode(7)},        //  4 Answer File (if not installed as NEW
    {22, 3, 4, 1, 76, 91, 304, TextMode(0)},        //  5 Text to display after completing Scr
    {5, 36, 20, 8, 3, 92, 380, TextMode(1)},        //  6 Min Security Level for Script  :
    {5, 75, 20, 8, 3, 93, 383, TextMode(1)},        //  7 Max Security Level for Script  :
    {8, 3, 6, 9, 76, 94, 386, TextMode(0)},         //  8 Text to Display if not allowed to an
    {11, 3, 8, 11, 76, 95, 462, TextMode(0)},       //  9 Prompt to ask for continuing with Sc
    {13, 0, 0, 0, 0, 0, 538, TwoState},             // 10 If refusing to continue with Script
    {14, 26, 9, 13, 4, 96, 540, TextMode(2)},       // 11 Normal Security Level:
    {14, 66, 9, 14, 4, 98, 544, TextMode(2)},       // 12 Expired Security Level:
    {15, 26, 11, 15, 8, 100, 548, TextMode(1)},     // 13 Days till Expiration :
    {15, 66, 12, 16, 8, 101, 556, TextMode(3)},     // 14 Adj. to Time for Today:
    {16, 26, 13, 17, 8, 102, 564, TextMode(3)},     // 15 Adj. to Total Files  :
    {16, 66, 14, 17, 8, 103, 572, TextMode(3)},     // 16 Adj. to Total Bytes   :
    {17, 26, 15, 18, 8, 104, 580, TextMode(3)},     // 17 Adj. to Daily Dl Byte:
    {19, 18, 17, 19, 60, 105, 588, TextMode(4)},    // 18 Reg Conf List:
    {20, 18, 18, 20, 60, 106, 648, TextMode(4)},    // 19 Exp Conf List:
    {22, 16, 19, 6, 3, 107, 708, TwoState},         // 20 Clear Alias:
    {5, 26, 58, 24, 2, 37, 710, TextMode(13)},      // 21 Source of Age Data   :
    {5, 0, 0, 0, 0, 0, 712, TwoState},              // 22 @ 1-8
    {5, 73, 57, 26, 3, 108, 714, TextMode(1)},      // 23 Max Attempts to Answer Quest :
    {6, 26, 21, 27, 2, 37, 717, TextMode(13)},      // 24 Source of Gender Data:
    {6, 31, 21, 27, 2, 109, 719, TextMode(1)},      // 25 @ .
    {6, 68, 23, 28, 8, 113, 721, TextMode(7)},      // 26 Gender Answers Allowed  :
    {7, 33, 25, 29, 3, 114, 729, TwoState},         // 27 Log Changes to Callers File :
    {7, 73, 26, 30, 3, 115, 731, TwoState},         // 28 Search for Label from Start  :
    {8, 33, 27, 31, 3, 116, 733, TwoState},         // 29 Write Quests to Answer File :
    {8, 73, 28, 32, 3, 117, 735, ThreeState},       // 30 Write Quests to Message File :
    {9, 33, 29, 33, 3, 118, 737, TwoState},         // 31 Write Skipped to Answer File:
    {9, 73, 30, 35, 3, 119, 739, ThreeState},       // 32 Write Skipped to Message File:
    {10, 33, 31, 36, 3, 121, 741, TwoState},        // 33 Write 'Q:' & 'A:' to Files  :
    {10, 54, 32, 37, 4, 122, 743, TextMode(5)},     // 34 Quest Color  :
    {10, 75, 32, 38, 4, 123, 747, TextMode(5)},     // 35 Answer Color :
    {11, 33, 33, 39, 3, 124, 751, TwoState},        // 36 Display 'Min=' to User      :
    {11, 54, 34, 40, 4, 125, 753, TextMode(5)},     // 37 'Min=' Color :
    {11, 75, 35, 41, 3, 126, 757, TwoState},        // 38 Issue NewLine:
    {12, 33, 36, 43, 3, 127, 759, TwoState},        // 39 Display '==--' to User      :
    {12, 54, 37, 42, 4, 128, 761, TextMode(5)},     // 40 '=' Guide Clr:
    {12, 75, 38, 42, 4, 129, 765, TextMode(5)},     // 41 '-' Guide Clr:
    {14, 68, 41, 49, 3, 130, 769, TwoState},        // 42 Write User Data to Message :
    {15, 3, 39, 45, 76, 131, 771, TextMode(0)},     // 43 Message File:
    {16, 0, 0, 0, 0, 0, 0, 0},                      // 44 Caller ID Search Text:  Hex Format:
    {17, 24, 43, 46, 3, 133, 847, TextMode(1)},     // 45 Default Area Code  :
    {18, 24, 45, 47, 8, 134, 850, TextMode(0)},     // 46 Private Call Text  :
    {19, 24, 46, 58, 8, 135, 858, TextMode(0)},     // 47 Outside Area Text  :
    {17, 45, 42, 50, 8, 136, 866, TextMode(0)},     // 48 1:
    {17, 69, 42, 51, 3, 137, 874, TwoState},        // 49 1:
    {18, 45, 48, 52, 8, 136, 876, TextMode(0)},     // 50 2:
    {18, 69, 49, 53, 3, 137, 884, TwoState},        // 51 2:
    {19, 45, 50, 54, 8, 136, 886, TextMode(0)},     // 52 3:
    {19, 69, 51, 55, 3, 137, 894, TwoState},        // 53 3:
    {20, 45, 52, 56, 8, 136, 896, TextMode(0)},     // 54 4:
    {20, 69, 53, 57, 3, 137, 904, TwoState},        // 55 4:
    {21, 45, 54, 58, 8, 136, 906, TextMode(0)},     // 56 5:
    {21, 69, 55, 58, 3, 137, 914, TwoState},        // 57 5:
    {22, 3, 47, 21, 76, 138, 916, TextMode(7)},     // 58 Caller ID Log File:
};
// clang-format on

// clang-format off
const ConfigLabel ConfigLabelTable[ConfigFieldCount + 1] = {
    {},
    {9, 3, "Welcome Screen to be displayed before continue prompt:"},       // 1
    {12, 3, "Path for Script Files:"},                                      // 2
    {15, 3, "Beginning Script File:"},                                      // 3
    {18, 3, "Answer File (if not installed as NEWASK/LOGON/LOGOFF or a Script):"}, // 4
    {21, 3, "Text to display after completing Script:"},                    // 5
    {5, 3, "Min Security Level for Script  :"},                             // 6
    {5, 42, "Max Security Level for Script  :"},                            // 7
    {7, 3, "Text to Display if not allowed to answer script due to Security Level:"}, // 8
    {10, 3, "Prompt to ask for continuing with Script:"},                   // 9
    {13, 3, "If refusing to continue with Script use the following:"},      // 10
    {14, 3, "Normal Security Level:"},                                      // 11
    {14, 42, "Expired Security Level:"},                                    // 12
    {15, 3, "Days till Expiration :"},                                      // 13
    {15, 42, "Adj. to Time for Today:"},                                    // 14
    {16, 3, "Adj. to Total Files  :"},                                      // 15
    {16, 42, "Adj. to Total Bytes   :"},                                    // 16
    {17, 3, "Adj. to Daily Dl Byte:"},                                      // 17
    {19, 3, "Reg Conf List:"},                                              // 18
    {20, 3, "Exp Conf List:"},                                              // 19
    {22, 3, "Clear Alias:"},                                                // 20
    {5, 3, "Source of Age Data   :"},                                       // 21
    {5, 29, "@ 1-8"},                                                       // 22
    {5, 42, "Max Attempts to Answer Quest :"},                              // 23
    {6, 3, "Source of Gender Data:"},                                       // 24
    {6, 29, "@ ."},                                                         // 25
    {6, 42, "Gender Answers Allowed  :"},                                   // 26
    {7, 3, "Log Changes to Callers File :"},                                // 27
    {7, 42, "Search for Label from Start  :"},                              // 28
    {8, 3, "Write Quests to Answer File :"},                                // 29
    {8, 42, "Write Quests to Message File :"},                              // 30
    {9, 3, "Write Skipped to Answer File:"},                                // 31
    {9, 42, "Write Skipped to Message File:"},                              // 32
    {10, 3, "Write 'Q:' & 'A:' to Files  :"},                               // 33
    {10, 39, "Quest Color  :"},                                             // 34
    {10, 60, "Answer Color :"},                                             // 35
    {11, 3, "Display 'Min=' to User      :"},                               // 36
    {11, 39, "'Min=' Color :"},                                             // 37
    {11, 60, "Issue NewLine:"},                                             // 38
    {12, 3, "Display '==--' to User      :"},                               // 39
    {12, 39, "'=' Guide Clr:"},                                             // 40
    {12, 60, "'-' Guide Clr:"},                                             // 41
    {14, 39, "Write User Data to Message :"},                               // 42
    {14, 3, "Message File:"},                                               // 43
    {16, 42, "Caller ID Search Text:  Hex Format:"},                        // 44
    {17, 3, "Default Area Code  :"},                                        // 45
    {18, 3, "Private Call Text  :"},                                        // 46
    {19, 3, "Outside Area Text  :"},                                        // 47
    {17, 42, "1:"},                                                         // 48
    {17, 66, "1:"},                                                         // 49
    {18, 42, "2:"},                                                         // 50
    {18, 66, "2:"},                                                         // 51
    {19, 42, "3:"},                                                         // 52
    {19, 66, "3:"},                                                         // 53
    {20, 42, "4:"},                                                         // 54
    {20, 66, "4:"},                                                         // 55
    {21, 42, "5:"},                                                         // 56
    {21, 66, "5:"},                                                         // 57
    {21, 3, "Caller ID Log File:"},                                         // 58
};
// clang-format on

}  // namespace qs

// Every help text, line-type and input-type name and list of coded values
// that the help windows and the forms show, as constant data. Lines inside a
// text are separated by 0x13; bytes above 127 are CP437 and written as escapes,
// each closed off by a literal break so that the escape cannot swallow the
// hex digits that follow it.
#include <string_view>

#include "model/tables.h"

namespace qs {

using namespace std::string_view_literals;

// clang-format off
const HelpEntry HelpTable[HelpEntryCount] = {
    // Line types: the name shown on the type line, and the type's form
    // (byte0 = records after the first, byte1 = first record).
    // 0: type character blank or unknown; form is record 201 alone
    {0, 201, "  = Undefined"sv},  // 0
    {0, 1, "> = Comment Logging"sv},  // 1
    {0, 2, "& = Comment Logging & Display"sv},  // 2
    {0, 3, "# = Comment Display"sv},  // 3
    {0, 4, "@ = Caller File Logging"sv},  // 4
    {0, 5, "% = File Display"sv},  // 5
    {11, 6, "R = Register User"sv},  // 6
    {12, 6, "I = Indirect Register User"sv},  // 7
    {11, 19, "M = Message"sv},  // 8
    {2, 31, "J = Join Conference"sv},  // 9
    {7, 34, "B = Branch to New Script (will return to this Script)"sv},  // 10
    {6, 42, "C = CALL another .PPE"sv},  // 11
    {6, 49, "S = SHELL to external program"sv},  // 12
    {6, 56, "E = Execute PCBoard Command"sv},  // 13
    {8, 63, "W = Write to Users File"sv},  // 14
    {5, 72, "D = Set Default Answer"sv},  // 15
    {7, 78, "T = Test User Field"sv},  // 16
    {8, 90, "! = Caller ID Testing"sv},  // 17
    {0, 201, "* = Unknown Entry"sv},  // 18
    {0, 86, "$ = Stop Skipping Questions"sv},  // 19
    {0, 87, ": = Label"sv},  // 20
    {1, 88, "P = Pause log file"sv},  // 21
    {0, 99, "? = Question - "sv},  // 22
    {0, 99, "\xA8 = Kwestion - "sv},  // 23

    // Question forms: the input types, ended by the empty entry 35.
    {0, 99, "Invalid Type"sv},  // 24
    {9, 99, "Text"sv},  // 25
    {9, 109, "Credit Card"sv},  // 26
    {9, 119, "Date"sv},  // 27
    {9, 129, "BirthDate"sv},  // 28
    {9, 139, "Numeric"sv},  // 29
    {9, 149, "Phone Number"sv},  // 30
    {9, 159, "Yes/No"sv},  // 31
    {9, 169, "Gender"sv},  // 32
    {9, 179, "Age"sv},  // 33
    {9, 189, "Verification"sv},  // 34
    {1, 0, ""sv},  // 35

    // User record fields (byte1: where the name starts after the code).
    {20, 4, "-1 = Caller ID Data"sv},  // 36
    {20, 4, " 0 = None"sv},  // 37
    {0, 4, " 1 = User Comment Field            Len=30"sv},  // 38
    {0, 4, " 2 = Sysop Comment Field           Len=30"sv},  // 39
    {0, 4, " 3 = Verify PSA Field              Len=25"sv},  // 40
    {0, 4, " 4 = Notes 1 PSA Field             Len=60"sv},  // 41
    {0, 4, " 5 = Notes 2 PSA Field             Len=60"sv},  // 42
    {0, 4, " 6 = Notes 3 PSA Field             Len=60"sv},  // 43
    {0, 4, " 7 = Notes 4 PSA Field             Len=60"sv},  // 44
    {0, 4, " 8 = Notes 5 PSA Field             Len=60"sv},  // 45
    {0, 4, " 9 = Addr 1 PSA Field              Len=50"sv},  // 46
    {0, 4, "10 = Addr 2 PSA Field              Len=50"sv},  // 47
    {0, 4, "11 = Addr 3 PSA Field              Len=25"sv},  // 48
    {0, 4, "12 = Addr 4 PSA Field              Len=10"sv},  // 49
    {0, 4, "13 = Addr 5 PSA Field              Len=10"sv},  // 50
    {0, 4, "14 = Addr 5 PSA Field              Len=15"sv},  // 51
    {0, 4, "15 = User Name Field               Len=25"sv},  // 52
    {0, 4, "16 = Alias Field                   Len=25"sv},  // 53
    {0, 4, "17 = Password Field                Len=12"sv},  // 54
    {0, 4, "18 = City & State Field            Len=24"sv},  // 55
    {0, 4, "19 = Bus/Data Phone Number Field   Len=13"sv},  // 56
    {1, 4, "20 = Home/Voice Phone Number Field Len=13"sv},  // 57

    // Conditions of Register lines; 69 ends the short-code run, the note ends
    // the full one.
    {15, 9, "128,  : Always"sv},  // 58
    {0, 9, "129, 1: Last answer was TRUE (YES, Male, or within range)"sv},  // 59
    {0, 9, "130, 2: Last answer was FALSE (NO, Female or NOT within range)"sv},  // 60
    {0, 9, "131, 3: No failed answers (User refused to answer a question)"sv},  // 61
    {0, 9, "132, 4: Last Answer was TRUE & No Failed Answers"sv},  // 62
    {0, 9, "133, 5: Last Answer was FALSE & No Failed Answers"sv},  // 63
    {0, 9, "139,10: Always, unless Register already executed"sv},  // 64
    {0, 9, "140,11: Last answer was TRUE and Register not executed already"sv},  // 65
    {0, 9, "141,12: Last answer was FALSE and Register not executed already"sv},  // 66
    {0, 9, "142,13: No failed answers and Register not executed already"sv},  // 67
    {0, 9, "143,14: Last Answer was TRUE & No Failed Answers and Not Register"sv},  // 68
    {5, 9, "144,15: Last Answer was FALSE & No Failed Answers and Not Register"sv},  // 69
    // 70: note closing the full condition list
    {1, 1,
     "\x13" "        128-144 : Querioscan will read the line number from"
     "\x13" "                  the file based on the last numeric answer"sv},

    // 71-72: not used.
    {0, 0, ""sv},  // 71
    {0, 0, ""sv},  // 72

    // Test types of Branch, Call, Shell and Execute lines.
    {6, 8, "     : Always true"sv},  // 73
    {0, 8, "129,1: Answer from Last Question"sv},  // 74
    {0, 8, "130,2: Age Range (use Minimum/Maximum)"sv},  // 75
    {0, 8, "131,3: Sex"sv},  // 76
    {0, 8, "132,4: Security Level (use Minimum/Maximum)"sv},  // 77
    {0, 8, "133,5: Times On the System (use Minimum/Maximum)"sv},  // 78
    {5, 8, "134,6: Answer from Last Numeric Question (use Minimum/Maximum)"sv},  // 79
    // 80: note closing the full test type list
    {1, 1,
     "\x13" "       129-134 : Perform action if test is False instead of"
     "\x13" "                 True."sv},

    // Caller ID log options.
    {2, 4, "0: Log Caller ID if not in list"sv},  // 81
    {0, 4, "1: Log Caller ID if in list"sv},  // 82
    {1, 4, "2: Do not Log Caller ID at all"sv},  // 83

    // Help texts. byte0: 1 on the last chunk; byte1: on the first chunk the line
    // count the window is sized by. A chunk always starts a new row.
    // 84-86: not used
    {1, 0, ""sv},
    {1, 0, ""sv},
    {1, 0, ""sv},
    // 87: Welcome Screen
    {1, 2,
     "The Drive:\\Path\\FileName of the file to be displayed prior to the User"
     "\x13" "being asked if they wish to answer the script."sv},
    // 88: Path for Script Files
    {1, 2,
     "This is the Drive:\\Path\\ spec for the location of the Script files."
     "\x13" "If left blank then the path of the PPE will be used."sv},
    // 89: Beginning Script File
    {1, 1, "This is the FILENAME.EXT of the starting script.  (no path)"sv},
    // 90: Answer File
    {1, 3,
     "This is the FILENAME.EXT of the answer file. If this is used"
     "\x13" "as NEWASK, LOGON or LOGOFF, or run as a Script, leave this blank and"
     "\x13" "PCBoard's answer file as defined in PCBSETUP will be used."sv},
    // 91: Text to display after completing Script
    {1, 2,
     "This text will be displayed to the User after completing the script."
     "\x13" "You may use PCBoard's %filespec to display a file here."sv},
    // 92: Min Security Level
    {1, 2,
     "If the Users level is below this value they will be shown the text below"
     "\x13" "and the script will be halted."sv},
    // 93: Max Security Level
    {1, 2,
     "If the Users level is above this value they will be shown the text below"
     "\x13" "and the script will be halted."sv},
    // 94: Text if outside the security range
    {1, 3,
     "If the security range of the User is outside the range defined above,"
     "\x13" "this text will be displayed to the User and the script will be halted."
     "\x13" "You may use PCBoard's %filespec to display a file here."sv},
    // 95: Prompt to continue with Script
    {1, 2,
     "This is the prompt to display to the User asking if they want to answer"
     "\x13" "the script. If left blank, they will be forced to answer the script."sv},
    // 96-97: Normal Security Level
    {0, 5,
     "This is the security level given to the User if they choose not to"
     "\x13" "answer the script. If left blank the Users level will not be changed."
     "\x13" "If preceded by a '+' the level will only be raised if the Users level"sv},
    {1, 0,
     "is not already higher, and if preceded by a '-' it will only be"
     "\x13" "lowered if the Users level is not already lower."sv},
    // 98-99: Expired Security Level
    {0, 5,
     "This is the expired security level given to the User if they choose not"
     "\x13" "to answer the script. If left blank the expired level will not be"
     "\x13" "changed. If preceded by a '+' the level will only be raised if the"sv},
    {1, 0,
     "Users expired level is not already higher, and if preceded by a '-'"
     "\x13" "it will only be lowered if it is not already lower."sv},
    // 100: Days till Expiration
    {1, 1, "This is the number of days till expiration given to the User if they"sv},
    // 101: Adj. to Time for Today
    {1, 1, "This is an adjustment to Today's time limit and may be a negative value."sv},
    // 102: Adj. to Total Files
    {1, 2,
     "This is an adjustment to the Total files the User has downloaded and may"
     "\x13" "be a negative value. If set to 'X' the value will be zeroed."sv},
    // 103: Adj. to Total Bytes
    {1, 2,
     "This is an adjustment to the Total bytes the User has downloaded and may"
     "\x13" "be a negative value. If set to 'X' the value will be zeroed."sv},
    // 104: Adj. to Daily Dl Byte
    {1, 2,
     "This is an adjustment to the number of bytes the user has download today"
     "\x13" "and may be a negative value. If set to 'X' the value will be zeroed."sv},
    // 105: Reg Conf List
    {1, 2,
     "This is a list of conferences to register the User in and may include"
     "\x13" "ranges. (ie. 1-10,15,17,20-39)"sv},
    // 106: Exp Conf List
    {1, 2,
     "This is a list of conferences to register the User in when they expire"
     "\x13" "and may include ranges. (ie. 1-10,15,17,20-39)"sv},
    // 107: Clear Alias
    {1, 3,
     "If YES then the Users Alias Field will be cleared if an attempt to"
     "\x13" "change it by a 'W' line fails on a TCAN or duplicate name match. If NO"
     "\x13" "then the old Alias will be kept."sv},
    // 108: Max Attempts to Answer Quest
    {1, 4,
     "The number of times the user will be allowed to fail to answer a"
     "\x13" "question. After that many failures '[NO ANSWER]' will be written to"
     "\x13" "the answer file and a counter will be raised. If left blank the"
     "\x13" "default of 3 is used."sv},
    // 109-112: Gender position
    {0, 11,
     "Character within string at which Gender is stored. (The Date of Birth"
     "\x13" "must always start at position 1 of its field.)"sv},
    {0, 0,
     "\x13" "The Source of Age Data, the Source of Gender Data and this position"
     "\x13" "tell Querioscan where a questionnaire answered earlier stored the"
     "\x13" "Users date of birth and gender."sv},
    {0, 0,
     "\x13" "They may be left blank if no question in the script decides on the"
     "\x13" "age or gender of the User."sv},
    {1, 0,
     "They may also be left blank if the script itself asks the User for"
     "\x13" "the age and gender."sv},
    // 113: Gender Answers Allowed
    {1, 2,
     "The Answers allowed for Gender, if left blank the default of 'MF' is"
     "\x13" "used. This allows for multi-language support."sv},
    // 114: Log Changes to Callers File
    {1, 2,
     "If YES then changes to Security Level or Conference Registrations will"
     "\x13" "be logged to the CALLERx file."sv},
    // 115: Search for Label from Start
    {1, 3,
     "If Yes then the search for labels will begin at the start of the file"
     "\x13" "so a jump may go backwards. If No the search will begin at the next"
     "\x13" "line, so the same Label name may be used again further on."sv},
    // 116: Write Quests to Answer File
    {1, 1, "If YES the questions will be written to the Answer file."sv},
    // 117: Write Quests to Message File
    {1, 2,
     "If YES the questions will be written to the Message file if in use. Left"
     "\x13" "blank then it will default to the same as Write Questions to Answer file."sv},
    // 118: Write Skipped to Answer File
    {1, 4,
     "If YES then Questions (if Write Questions to Answer file is Yes) and"
     "\x13" "the answer '[N/A]' will be written to the Answer file for questions"
     "\x13" "that are skipped, so that every questionnaire written has the same"
     "\x13" "length."sv},
    // 119-120: Write Skipped to Message File
    {0, 5,
     "If YES then Questions (if Write Questions to Message file is Yes) and"
     "\x13" "the answer '[N/A]' will be written to the Message file for questions"
     "\x13" "that are skipped, so that every questionnaire written has the same"sv},
    {1, 0,
     "length. Left blank then it will default to the same as Write Skipped"
     "\x13" "to Answer file."sv},
    // 121: Write 'Q:' & 'A:' to Files
    {1, 1, "If YES the questions and answers will be preceded by 'Q:' or 'A:'"sv},
    // 122: Quest Color
    {1, 2,
     "The Color to use for the questions. If left blank the default color will"
     "\x13" "be used. The value may be given in decimal or PCBoards #Xnn codes."sv},
    // 123: Answer Color
    {1, 2,
     "The Color to use for the answers. If left blank the default color will"
     "\x13" "be used. The value may be given in decimal or PCBoards #Xnn codes."sv},
    // 124: Display 'Min=' to User
    {1, 1, "If YES the minimum size will be displayed to the user as 'Min='."sv},
    // 125: 'Min=' Color
    {1, 2,
     "The Color to use for the 'Min=' text. If left blank the default color"
     "\x13" "will be used. The value may be given in decimal or PCBoards #Xnn codes."sv},
    // 126: Issue NewLine
    {1, 2,
     "If YES then a NEWLINE will be issued after each question (an extra"
     "\x13" "blank line like PCBoard)."sv},
    // 127: Display '==--' to User
    {1, 2,
     "If YES the guide will be displayed showing minimum size as '=' and"
     "\x13" "'-' as field length."sv},
    // 128: '=' Guide Clr
    {1, 2,
     "The Color to use for the '=' guide. If left blank the default color"
     "\x13" "will be used. The value may be given in decimal or PCBoards #Xnn codes."sv},
    // 129: '-' Guide Clr
    {1, 2,
     "The Color to use for the '-' guide. If left blank the default color"
     "\x13" "will be used. The value may be given in decimal or PCBoards #Xnn codes."sv},
    // 130: Write User Data to Message
    {1, 2,
     "If Yes the Users complete registration information will also be written"
     "\x13" "to the message file."sv},
    // 131-132: Message File
    {0, 4,
     "This is the FILENAME.EXT of the message file.  If this is not blank then"
     "\x13" "the questions and answers will also be written to it, so that it can"sv},
    {1, 0,
     "be sent as a message to the Sysop. The message file will be deleted"
     "\x13" "at the end of the script."sv},
    // 133: Default Area Code
    {1, 2,
     "This is the default Area Code to be added to phone numbers that contain"
     "\x13" "only 7 digits as returned by Caller ID."sv},
    // 134: Private Call Text
    {1, 2,
     "This is the character that indicates a Private Number. usually P"
     "\x13" "(will default to 'P' if left blank)"sv},
    // 135: Outside Area Text
    {1, 2,
     "This is the character that indicates a Long Distance Number. usually O"
     "\x13" "(will default to 'O' if left blank)"sv},
    // 136: Caller ID search text
    {1, 7,
     "This is the text to search for in order to find the phone number, ie."
     "\x13" "Supra: 'NMBR = '"
     "\x13" "ZyXEL: 'NUMBER: '"
     "\x13" "(including the trailing blanks), as"
     "\x13" "sent by the modem before the number."
     "\x13" "The position of the number may also"
     "\x13" "be given as a number."sv},
    // 137: Caller ID hex flag
    {1, 2,
     "This is a flag to indicate the phone number is in Hex and needs to be"
     "\x13" "converted (such as in Canada)"sv},
    // 138: Caller ID Log File
    {1, 3,
     "This is the FILENAME.EXT of the Caller ID Log file. If this is not blank"
     "\x13" "then the Caller ID data will be appended to this file each time a"
     "\x13" "Caller ID Testing line is run."sv},
    // 139-140: Indirect Register: FileName
    {0, 8,
     "The filename specified is read to obtain the registration information."
     "\x13" "Each line holds the data in the same format as a Register User line,"
     "\x13" "from the 'Security Level to assign' value on."
     "\x13" "If the line read is blank the Default Info below is used."sv},
    {1, 0,
     "With a Condition of 128-144 the line number to read is taken from"
     "\x13" "the last numeric answer."
     "\x13" "This can be used for menu selections, or for the error levels"
     "\x13" "returned by external programs."sv},
    // 141: Message: Conference
    {1, 2,
     "This is the conference in which the message is to be written. If left"
     "\x13" "blank it will default to conference 0."sv},
    // 142: Message: To User
    {1, 2,
     "This is the User to whom the message will be written. If left blank it"
     "\x13" "will default to the current Caller."sv},
    // 143: Message: From User
    {1, 2,
     "This is the User from whom the message is from. If left blank it will"
     "\x13" "default to the current Caller."sv},
    // 144: Message: Subject
    {1, 1, "This is the Subject to be used for the message."sv},
    // 145: Message: Security
    {1, 1, "This is the message security to be set (N or R; N is the default)."sv},
    // 146: Message: Pack Date
    {1, 1, "This is the pack out date (0 or blank for no pack out date)."sv},
    // 147: Message: Rtrn Rcpt
    {1, 1, "If YES then the return receipt flag will be set."sv},
    // 148: Message: Echoed
    {1, 1, "If YES then the echo message flag will be set."sv},
    // 149-151: Message: FileName
    {0, 7,
     "This is the Drive:\\Path\\FileName to use for the message text. If left"
     "\x13" "blank, and a Message File is set in the config, then the answers"sv},
    {0, 0,
     "(and the Users data if 'Write User Data to Message' is set) will be"
     "\x13" "used as the message text."sv},
    {1, 0,
     "A filename without a path will be searched for in the current"
     "\x13" "directory or in the 'Path for Script Files' of the config (if that"
     "\x13" "is blank, the directory of the PPE)."sv},
    // 152: Join: Conference
    {1, 1, "This is the conference to place the User in (via LASTIN)."sv},
    // 153: Minimum
    {1, 2,
     "This is the minimum age, the minimum security level, the minimum times"
     "\x13" "on the system or minimum numeric value for testing."sv},
    // 154: Maximum
    {1, 2,
     "This is the maximum age, the maximum security level, the maximum times"
     "\x13" "on the system or maximum numeric value for testing."sv},
    // 155: Script to run if the test is true
    {1, 3,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if the Test is True (YES, Male, or within range)."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 156: Script to run if the test is false
    {1, 3,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if the Test is False (NO, Female or NOT within range)."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 157: Call: PPE to execute
    {1, 3,
     "This PPE will be run if the test is TRUE (YES, Male, or within range)."
     "\x13" "If a Test Type of 129-134 is used then the PPE will be run if the"
     "\x13" "test is FALSE instead."sv},
    // 158: Call: Command Line
    {1, 1, "This is the command line to passed to the PPE."sv},
    // 159-161: Shell: Program to execute
    {0, 9,
     "This Program will be run if the test is TRUE (YES, Male, or within"
     "\x13" "range). If a Test Type of 129-134 is used then the Program will be"
     "\x13" "run if the test is FALSE instead."sv},
    {0, 0,
     "The full Drive:\\Path of the Program must be given unless it is in the"
     "\x13" "current directory. The Program is not run through COMMAND.COM, so"
     "\x13" "that its exit code can be returned."sv},
    {1, 0,
     "The exit code is placed in the Last Question Numeric Answer"
     "\x13" "variable, so that it can be tested by the Branch, Call and Shell"
     "\x13" "lines that follow."sv},
    // 162: Shell: Command Line
    {1, 1, "This is the command line to passed to the PPE."sv},
    // 163: Execute: Search CMD.LST
    {1, 1, "If YES then CMD.LST will be search for the command."sv},
    // 164: Execute: Command Line to execute
    {1, 3,
     "This PCBoard Command will be run if the test is TRUE (YES, Male, or"
     "\x13" "within range). If a Test Type of 129-134 is used then the command"
     "\x13" "will be run if the test is FALSE instead."sv},
    // 165: Write: @
    {1, 2,
     "This is the position to start writing the Last Answer into the Users"
     "\x13" "record in the selected field."sv},
    // 166: Write: for    characters
    {1, 2,
     "This is the number of characters of the Last Answer to write into the"
     "\x13" "Users record in the selected field."sv},
    // 167: Default: @
    {1, 2,
     "This is the position to start reading a Default Answer to the question"
     "\x13" "from the Users record from the selected field."sv},
    // 168: Default: for    characters
    {1, 2,
     "This is the number of characters of the Users record to read into the"
     "\x13" "Default Answer from the selected field."sv},
    // 169-171: List of words
    {0, 8,
     "This is the Drive:\\Path\\FileName of the list of words to check the"
     "\x13" "answer (or field) for. A match is found if the data of a line appears"
     "\x13" "anywhere in the answer."sv},
    {0, 0,
     "A line that begins with a '*' must match the whole answer exactly."
     "\x13" "Upper and lower case are treated the same."sv},
    {1, 0,
     "The number of the matching line is placed in the Last Numeric Answer"
     "\x13" "variable, where it can be tested or used to make a script name or"
     "\x13" "label to branch to."sv},
    // 172: Pause: Action
    {1, 2,
     "Set to Pause to ask questions that do not get written to the log file"
     "\x13" "and Continue to resume writing questions (and answers) to the log."sv},
    // 173: Caller ID: List of phone numbers
    {1, 3,
     "This is Drive:\\Path\\FileName of the list of numbers to be blocked or a"
     "\x13" "list of numbers given special access. Numbers are written AAA-EEE-NNNN"
     "\x13" "to match the Caller ID data."sv},
    // 174: Caller ID: blocked
    {1, 1, "This script will be run if the Caller ID is blocked."sv},
    // 175: Caller ID: outside area
    {1, 1, "This script will be run if the Outside Area is returned by Caller ID."sv},
    // 176: Caller ID: found
    {1, 2,
     "This script will be run if the phone number returned by Caller ID is in"
     "\x13" "the specified list."sv},
    // 177: Caller ID: not found
    {1, 2,
     "This script will be run if the phone number returned by Caller ID is not"
     "\x13" "the specified in list."sv},
    // 178: Text: match found
    {1, 3,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if a match is found in the list of words."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 179: Text: match NOT found
    {1, 3,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if NO match is found in the list of words."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 180: Min Length
    {1, 2,
     "This is the minimum length of an answer to accept. If left blank the"
     "\x13" "user will not be required to answer the question."sv},
    // 181: Max Length
    {1, 2,
     "This is the maximum length of the answer. The overall maximum length"
     "\x13" "is set at 60 characters, to conform to PCBoard Script questionnaires."sv},
    // 182: Default Flags
    {1, 3,
     "Each bit in the number controls a particular feature of the Input"
     "\x13" "routine. The value may be given in decimal or in hex followed by 'h'."
     "\x13" "Press F1 for the list of the Input Flag Bits."sv},
    // 183: Default Answer
    {1, 3,
     "This is the Default Answer to the question if desired. It will be"
     "\x13" "overridden if a Set Default Answer line is used before the"
     "\x13" "question."sv},
    // 184: Skip Answer
    {1, 1, "If YES then the user will not be required to answer the question."sv},
    // 185: Min Age
    {1, 1, "This is the minimum age of the range to be tested for."sv},
    // 186: Max Age
    {1, 1, "This is the maximum age of the range to be tested for."sv},
    // 187: Gender required to run either script
    {1, 2,
     "This allows requiring the Users gender to match a specific choice in"
     "\x13" "order for either of the scripts to be executed."sv},
    // 188: BirthDate: within age range
    {1, 3,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if the answer is within the age range."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 189: BirthDate: NOT within age range
    {1, 3,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if the answer is NOT within the age range."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 190: Min Answer
    {1, 1, "This is the minimum numeric value of the range to be tested for."sv},
    // 191: Max Answer
    {1, 1, "This is the maximum numeric value of the range to be tested for."sv},
    // 192: Allow answer to be outside range
    {1, 2,
     "If YES then the answer may be outside the numeric range defined. If NO"
     "\x13" "then the question will be reasked if the answer is outside the range."sv},
    // 193: Numeric: within range
    {1, 3,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if the answer is within the numeric range."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 194: Numeric: NOT within range
    {1, 3,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if the answer is NOT within the numeric range."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 195: Yes/No responses
    {1, 2,
     "These are the responses allowed for the answer. If left blank then the"
     "\x13" "language defined Yes and No answers are used."sv},
    // 196: Yes/No: Yes
    {1, 3,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if the answer is YES."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 197: Yes/No: No
    {1, 3,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if the answer is NO."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 198: Gender responses
    {1, 2,
     "These are the responses allowed for the answer. If left blank the the"
     "\x13" "default responses from the config file will be used."sv},
    // 199: Gender: Male
    {1, 3,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if the answer is Male."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 200: Gender: Female
    {1, 3,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if the answer is Female."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 201: Age: matches BirthDate
    {1, 4,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if the answer matches the age calculated from the"
     "\x13" "BirthDate."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 202: Age: differs from BirthDate
    {1, 4,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if the answer does not match the age calculated from"
     "\x13" "the BirthDate."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 203: Verification: matches
    {1, 4,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if the answer matches the Verify PSA field of the"
     "\x13" "Users record."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 204: Verification: fails
    {1, 4,
     "This is the Drive:\\Path\\FileName of the script to be run or the special"
     "\x13" "script action if the answer does not match the Verify PSA field of"
     "\x13" "the Users record."
     "\x13" "A '#' may appear in the filename (see Special Script Actions)."sv},
    // 205-206: main menu: Edit Current .CNF File
    {0, 7,
     "                               MAIN MENU"
     "\x13" "                               \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
     "\x13"
     "\x13" "                         Edit Current .CNF File"
     "\x13"
     "\x13" "This selection returns to editing the last selected file. If no file"sv},
    {1, 0, "is currently selected then this menu item will not be available."sv},
    // 207-208: main menu: Create NEW .CNF File
    {0, 10,
     "                               MAIN MENU"
     "\x13" "                               \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
     "\x13"
     "\x13" "                          Create NEW .CNF File"
     "\x13"
     "\x13" "This selection allows you to create a new .CNF file. You will first be"sv},
    {1, 0,
     "prompted for a filename. If this file exists and is a valid Querioscan"
     "\x13" "config file, then it will be opened and you will be allowed to edit it."
     "\x13" "If it does not exist you will be presented with a blank form an allowed"
     "\x13" "to create the new file."sv},
    // 209-210: main menu: Edit existing .CNF File
    {0, 8,
     "                               MAIN MENU"
     "\x13" "                               \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
     "\x13"
     "\x13" "                        Edit existing .CNF File"
     "\x13"
     "\x13" "This selection allows you to select a .CNF file from a file list. If it"sv},
    {1, 0,
     "is a valid Querioscan config file, the file will be opened and you will"
     "\x13" "be allowed to edit it."sv},
    // 211: about the editor; no screen shows it
    {1, 6,
     "                         Querioscan Editor v1.01"
     "\x13"
     "\x13" "Creates and edits the .CNF configuration files"
     "\x13" "and the script files used by Querioscan."
     "\x13" "Press [F1] for help on the current field."
     "\x13" "ESC leaves an editor, asking to save changes."sv},
    // 212: name of a new .CNF file
    {1, 4,
     "Enter the filename of the .CNF to create. If this file exists and is a"
     "\x13" "valid Querioscan config file, then it will be opened and you will be"
     "\x13" "allowed to edit it. If it does not exist you will be presented with a"
     "\x13" "blank form an allowed to create the new file."sv},
    // 213-214: controlled text classes
    {0, 13,
     "      Tx  Controlled Text"
     "\x13"
     "\x13" "   E = Everything ASCII ' '-'~'"
     "\x13" "   A = Alpha 'A'-'Z' & 'a'-'z'"
     "\x13" "   N = Numeric '0'-'9'"
     "\x13" "   S = Space ' '"
     "\x13" "   M = Money '0'-'9', '.', '$'"sv},
    {1, 0,
     "   . = Punctuation '.', ',', ';', ':'"
     "\x13" "   P = Phone '0'-'9', '-', '+', '(', ')', '[', ']', Space ' '"
     "\x13" "   + = Sign '+', '-'"
     "\x13" "   ^ = literal (next character)"
     "\x13" "\0"sv},
    // 215-216: general help
    {0, 17,
     "                              GENERAL HELP"
     "\x13" "                              \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
     "\x13"
     "\x13" "                         Using the Help Screens"
     "\x13"
     "\x13" "Help is available while using the editor simply by pressing the [F1]"sv},
    {1, 0,
     "Help Key. The help is context specific, in other words, when you press"
     "\x13" "the [F1] key you will get an explanation of the field are editing or"
     "\x13" "a list of the possible choices for the field."sv},
    // 217-223: special script actions
    {0, 19,
     "   [STOP] = Stop the current Script and return to previous level."
     "\x13" "    [END] = Stop the current Script and all previous levels."
     "\x13" "   [SKIP] = Skip any remaining Questions/Comments/DisplayFiles Write"sv},
    {0, 0,
     "            '[N/A]' as answers for any questions, write Questions if"
     "\x13" "            enabled. A '$' line will stop the skipping. Only the current"
     "\x13" "            level will be skipped. If the end of the script is reached"sv},
    {0, 0,
     "            and returns to a previous level, skipping will stop."
     "\x13" "[SKIPALL] = Same as SKIP but does not stop skipping when returning to"
     "\x13" "            a previous level, but can still be stopped by a '$' line."sv},
    {0, 0,
     "    [xxx] = Same as SKIP but will Stop Skipping only at the Label"
     "\x13" "            that matches the text between the '[' & ']'."
     "\x13" "            (Note: xxx represents whatever text you wish to use,"sv},
    {0, 0,
     "            noting also that STOP, END, SKIP & SKIPALL are reserved."
     "\x13" "            If Jump Backwards is to YES in .CNF file, then the search"
     "\x13" "            for the label will start at the beginning of the file.)"sv},
    {0, 0,
     "   [xxx#] = If a '#' appears in the label, it will be replaced with the"
     "\x13" "            Last Numeric Answer (unless the value is 0). This value gets"
     "\x13" "            set to Zero at the start of each question and is then set to"sv},
    {1, 0,
     "            either the value of the answer if it was a numeric question"
     "\x13" "            or line number of the matched text if a .LST file was used."sv},
    // 224-229: input flag bits
    {0, 19,
     "0001h = Echo dots instead of user input."
     "\x13" "0002h = Displays parenthesis to show input field width if ANSI enabled."
     "\x13" "        When not selected or in NON-ANSI mode, parenthesis are placed"
     "\x13" "        around the '==--' display field on the line above."sv},
    {0, 0,
     "0004h = Displays parenthesis above current line if FIELDLEN used and"
     "\x13" "        ANSI not enabled, this is overridden when Use '==--' display"
     "\x13" "        is enabled to eliminate the duplicate effort."
     "\x13" "0008h = Force user input to upper case."sv},
    {0, 0,
     "0010h = Allow semi-colons and spaces in addition to valid chars passed."
     "\x13" "0020h = Erase the current line when user presses enter."
     "\x13" "0040h = Send a line feed after user presses enter."sv},
    {0, 0,
     "0080h = Send an extra line feed before prompt display."
     "\x13" "0100h = Send an extra line feed after user presses enter."
     "\x13" "0200h = If user hits end of line, save the text at the end of the line"
     "\x13" "        for future use."sv},
    {0, 0,
     "0400h = Do not clear field at first keypress regardless of ANSI."
     "\x13" "1000h = Allow high ascii characters, regardless of current valid"
     "\x13" "        character set, if disable high ascii filter set to yes."sv},
    {1, 0,
     "2000h = Automatically press enter after 10 seconds of no user input"
     "\x13" "4000h = Only allow international yes/no responses."sv},
};
// clang-format on

// The keys beyond the forms, shown under the general help (215-216) in its
// window: one stored line each.
const std::string_view GeneralHelpKeyLines[GeneralHelpKeyLineCount] = {
    "",
    "                 Working on the Whole Script and Saving",
    "Alt-L lines  Alt-F/N find in this or every script  Alt-U uses  Alt-B back",
    "Alt-Z/Alt-Y undo/redo    F5 what a save changes    F6 map of the scripts",
    "Alt-E rename a label or a script everywhere  Alt-Up/Alt-Down move a line",
    "Alt-X/Alt-C cut/copy a line   Alt-V put it after the line, in any level",
    "A paste goes into a field as typed; on an empty line it gives new lines.",
    "A key that does nothing says why on the row below the header.",
};

}  // namespace qs

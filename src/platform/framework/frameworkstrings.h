#pragma once
// Ids of the framework's own texts in the module's string table.

#include <cstdint>

enum : std::uint32_t {
    AFX_IDP_FAILED_TO_START_PRINT = 0xF106,  // "Failed to start print job."
    AFX_IDP_PARSE_INT = 0xF110,        // "Please enter an integer."
    AFX_IDP_PARSE_REAL = 0xF111,       // "Please enter a number."
    AFX_IDP_PARSE_INT_RANGE = 0xF112,  // "Please enter an integer between %1 and %2."
    AFX_IDP_PARSE_DATETIME = 0xF11A,   // "Please enter a valid date and/or time."
    AFX_IDS_PROPFRAME_CAPTION = 0xF1E0,  // "%1 Properties": caption of the property frame
    AFX_IDS_PROPFRAME_OK = 0xF1E1,       // "OK"
    AFX_IDS_PROPFRAME_CANCEL = 0xF1E2,   // "Cancel"
    AFX_IDS_PROPFRAME_APPLY = 0xF1E3,    // "&Apply"
};

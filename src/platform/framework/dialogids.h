#pragma once
// Ids of the standard dialog buttons, which are also the results of a modal
// dialog and of a message box, and the notification codes of controls.

enum : int {
    IDOK = 1,
    IDCANCEL = 2,
};

enum : int {
    BN_CLICKED = 0,      // a button was clicked
    EN_CHANGE = 0x0300,  // the text of an edit changed
};

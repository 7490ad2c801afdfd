#pragma once
// Ids of the standard dialog buttons, which are also the results of a modal
// dialog and of a message box, and the notification codes of controls.

enum : int {
    IDOK = 1,
    IDCANCEL = 2,
};

enum : int {
    BN_CLICKED = 0,           // a button was clicked
    LBN_SELCHANGE = 1,        // the selection of a list box changed
    CBN_SELCHANGE = 1,        // the user changed the selection of a combo box
    CBN_KILLFOCUS = 4,        // a combo box lost the focus
    CBN_EDITCHANGE = 5,       // the user changed the text of an editable combo box
    CBN_DROPDOWN = 7,         // a drop-down list is about to open
    CBN_SELENDOK = 9,         // the user completed a selection in a drop-down list
    CLBN_CHKCHANGE = 0x40,    // the check box of a check list box item changed
    EN_KILLFOCUS = 0x0200,    // an edit lost the focus
    EN_CHANGE = 0x0300,       // the text of an edit changed
};

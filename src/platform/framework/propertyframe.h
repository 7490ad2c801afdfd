#pragma once
// The property frame: a modal dialog with one tab per property page, and OK,
// Cancel and Apply. The pages are made through the class table
// (classobjects.h), get the objects to edit and a site each, and are shown
// in the given order. Most pages change their controls at once, so the frame
// keeps the persisted properties of each selected control of this module as
// they were when it opened. Apply is enabled while a page reports a change or
// a control was changed since; it and OK apply every changed page, and Apply
// makes the controls' present properties the ones kept. OK closes only when
// every page applied. Cancel and Escape give every control changed since the
// properties kept back.

#include <string>
#include <vector>

#include "platform/automation/comptr.h"
#include "platform/automation/unknown.h"

class QWidget;

// Button id of Apply; the frame's controls are named as template controls
// are ("id1" OK, "id2" Cancel, "id12321" Apply), its tab widget "tabs".
constexpr int ID_APPLY_NOW = 0x3021;

// Runs the frame over parent with "<caption> Properties" as its title; S_OK
// once it was shown and closed, else the error of the page that could not be
// made (nothing is shown then).
HRESULT OleCreatePropertyFrame(QWidget* parent, const std::string& caption,
                               const std::vector<ComPtr<IUnknown>>& objects, const std::vector<CLSID>& pages);

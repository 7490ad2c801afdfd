#pragma once
// The property frame: a modal dialog with one tab per property page, and OK,
// Cancel and Apply. The pages are made through the class table
// (classobjects.h), get the objects to edit and a site each, and are shown
// in the given order. Apply is enabled while a page reports a change; it and
// OK apply every changed page, and OK closes only when all applied. Cancel
// and Escape close without applying (what pages changed at once stays).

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

#pragma once
// The history control's settings command shows the settings dialog of the
// pages library; the module connects the two, so the control needs no part of it.

// Gives the history control its settings dialog.
void connectHistorySettingsDialog();

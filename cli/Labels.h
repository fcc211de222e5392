// The windows' own labels, read from their dialog templates.
#pragma once

#include <string>

// The text of the STATIC that labels a control of dialog `dialogId`: the nearest one on its
// row to its left, else the nearest one just above it. Empty when there is none (or the
// template is not registered).
std::string ControlLabel(int dialogId, int controlId);
// The dialog's caption; empty when the template is not registered.
std::string DialogCaption(int dialogId);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDialog;
class TTolvane;

// The single instance of each form: set by start-up as it creates them, valid until the end.
extern TTolvane* Tolvane;
extern QDialog* Alarm;
extern QDialog* About;

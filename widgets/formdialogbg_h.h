#ifndef FORMDIALOGBG_H_H
#define FORMDIALOGBG_H_H

// The full-window backdrop that dimming dialogs lay their own body onto (its Bodywidget).
// Included through this header so that only this library generates the form.
#include "ui_formdialogbg_h.h"

#endif // FORMDIALOGBG_H_H

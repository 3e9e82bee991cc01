// Control ids of the colour picker's dialog template, shared by the
// resource script and the code.
#pragma once
#define IDC_PICKER_WHEEL 100
#define IDC_PICKER_VALUE_BAR 101
#define IDC_PICKER_RED_BAR 102     // green 103, blue 104: 102 + channel
#define IDC_PICKER_GREEN_BAR 103
#define IDC_PICKER_BLUE_BAR 104
#define IDC_PICKER_HUE_LABEL 105
#define IDC_PICKER_SATURATION_LABEL 106
#define IDC_PICKER_VALUE_LABEL 107
#define IDC_PICKER_RED_LABEL 108
#define IDC_PICKER_GREEN_LABEL 109
#define IDC_PICKER_BLUE_LABEL 110
#define IDC_PICKER_SWATCH 111

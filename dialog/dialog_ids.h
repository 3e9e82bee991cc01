// Control ids of the settings dialog, shared by its template and its code.
// Plain macros only: the resource compiler reads this file too.
#pragma once

#define IDC_YEAR                100
#define IDC_MONTH               101
#define IDC_FACE                110
#define IDC_FONT_SIZE           111
#define IDC_FONT_SIZE_SPIN      112
#define IDC_HORIZONTAL_LINES    200
#define IDC_VERTICAL_LINES      201
#define IDC_SHADOW_OFFSET       300
#define IDC_SHADOW_OFFSET_SPIN  301
#define IDC_CENTRED             310
#define IDC_TOP_LEFT            311
#define IDC_PICTURE_ON_TOP      320
#define IDC_SEMI_TRANSPARENT    321
#define IDC_MARGIN              400
#define IDC_MARGIN_SPIN         401
#define IDC_SHADOW_BLUR         410
#define IDC_SHADOW_BLUR_SPIN    411
#define IDC_SHADOW_COLOUR       420
#define IDC_LINE_COLOUR         421
#define IDC_ITALIC              430
#define IDC_BOLD                431
#define IDC_ENGLISH             440
#define IDC_KANJI               441

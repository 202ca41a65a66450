/* Resource ids shared by the programs' resource script and the Windows backend. Plain #defines:
   the resource compiler reads this file too. */
#pragma once

/* The application icon: the lowest icon id, so the shell shows it for the .exe. */
#define KM_IDI_APP 1
/* The decorative background photograph, a JPEG kept as raw data. */
#define KM_IDR_PHOTO 101

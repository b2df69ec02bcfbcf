/*_______________________________________________________________________________
  English.h
  This file has been automatically created with
  Scrivane
  (c) Korvane - www.korvane.example
  _____________________________________________________________________________
*/
#ifndef __ENGLISH_H__
#define __ENGLISH_H__

#define TXT_START		"Start"
#define HUD_SCORE		"Score"

// Number of Texts: 2
#endif //__ENGLISH_H__

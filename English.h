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
#define TXT_QUIT		"Quit"
#define TXT_HELP		"Help"
#define HUD_SCORE		"Score %d"
#define HUD_LIVES		"Lives"

// Number of Texts: 5
#endif //__ENGLISH_H__

/*_______________________________________________________________________________
  French.h
  This file has been automatically created with
  Scrivane
  (c) Korvane - www.korvane.example
  _____________________________________________________________________________
*/
#ifndef __FRENCH_H__
#define __FRENCH_H__

#define TXT_START		"Démarrer!?"
#define TXT_QUIT		"Q"
#define TXT_HELP		""
#define HUD_SCORE		"Points"
#define HUD_LIVES		"Vies"

// Number of Texts: 5
#endif //__FRENCH_H__

/*_______________________________________________________________________________
  French.h
  This file has been automatically created with
  Scrivane
  (c) Korvane - www.korvane.example
  _____________________________________________________________________________
*/
#ifndef __FRENCH_H__
#define __FRENCH_H__

#define TXT_START		"Démarrer €"

// Number of Texts: 1
#endif //__FRENCH_H__

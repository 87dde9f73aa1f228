// Allegro's picture, datafile and font records, declared without Allegro's header, so that code which
// only holds or passes pictures (the engine, most dialogs) compiles without Allegro.
#ifndef ALW_ALLEGRO_FWD_H
#define ALW_ALLEGRO_FWD_H

struct BITMAP;
struct DATAFILE;
struct FONT;

#endif

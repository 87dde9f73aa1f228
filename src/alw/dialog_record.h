// The record of one object of Allegro's dialog player, declared without Allegro's header so
// that dialogs and widgets can be declared (and the engine's dialogs compiled) without it.
// DialogRecord has the fields of Allegro's DIALOG in the same order and types; the toolkit's
// sources check the layout against Allegro's own declaration and convert with as_dialog and
// as_record, so Allegro's player runs arrays of DialogRecord as its own.
#ifndef ALW_DIALOG_RECORD_H
#define ALW_DIALOG_RECORD_H

struct DIALOG;
struct DIALOG_PLAYER;

namespace alw {

// Allegro's object procedure: message, the object's record, the message's argument.
typedef int (*DialogProc)(int msg, DIALOG* d, int c);

struct DialogRecord {
    DialogProc proc = nullptr;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int fg = 0;
    int bg = 0;
    int key = 0;
    int flags = 0;
    int d1 = 0;
    int d2 = 0;
    void* dp = nullptr;
    void* dp2 = nullptr;
    void* dp3 = nullptr;
};

// The same record as Allegro sees it, and back.
inline DIALOG* as_dialog(DialogRecord* record) { return reinterpret_cast<DIALOG*>(record); }
inline DialogRecord* as_record(DIALOG* d) { return reinterpret_cast<DialogRecord*>(d); }

}  // namespace alw

#endif

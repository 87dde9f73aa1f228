// The toolkit's one table of GUI callbacks: plain functions through which the game attaches
// behaviour (its sounds) to widgets without the toolkit knowing of it. Buttons call the
// button entries, list boxes the list entries, and every dialog calls onDialogConstructed once
// its Allegro dialog array is built. All entries are null at start-up; a null entry is
// skipped. The table is read and replaced on the render thread.
#ifndef ALW_GUI_CALLBACKS_H
#define ALW_GUI_CALLBACKS_H

namespace alw {

class DialogComponent;
class AllegroDialogBase;

struct GuiCallbacks {
    using ComponentCallback = void (*)(DialogComponent* component);
    using DialogCallback = void (*)(AllegroDialogBase* dialog);

    ComponentCallback onButtonHover = nullptr;    // the mouse enters a button
    ComponentCallback onButtonPress = nullptr;    // the left button is pressed on a button
    ComponentCallback onButtonRelease = nullptr;  // ... and released on it after a press
    ComponentCallback onListHover = nullptr;      // the mouse enters a list box
    ComponentCallback onListSelect = nullptr;     // an entry of a list box is chosen
    DialogCallback onDialogConstructed = nullptr; // a dialog's array has been built
};

// A copy of the table in force.
GuiCallbacks get_gui_callbacks();
// Installs a new table and gives back the one it replaces.
GuiCallbacks set_gui_callbacks(const GuiCallbacks& callbacks);

}  // namespace alw

#endif

#pragma once

class QPushButton;
class QWidget;

// Gives the four command buttons of `window` the platform's standard keys:
// Open, Save, New and Quit (Ctrl+O, Ctrl+S, Ctrl+N, Ctrl+Q on Linux and
// Windows). A key does what a click on its button does: the button takes the
// focus, which finishes the field being edited, then its command runs. A key
// does nothing while its button is disabled or a dialog is open. Each
// button's tooltip names its key.
void AddCommandShortcuts(
    QWidget* window, QPushButton* open, QPushButton* save, QPushButton* create, QPushButton* quit);

#pragma once

class TForm1;

// Gives the four push buttons the platform's standard keys of their
// commands: Open, Save, New and Quit (Ctrl+O, Ctrl+S, Ctrl+N, Ctrl+Q on Linux
// and Windows). A key does what a click on its button does: the button takes
// the focus, which finishes the field being edited, then its command runs.
// A key does nothing while its button is disabled or a dialog is open. Each
// button's tooltip names its key.
void AddCommandShortcuts(TForm1& form);

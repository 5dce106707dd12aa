#pragma once

class TForm1;

// Lets the user drop a config file on the window: one local file dropped
// anywhere on it does what choosing that file in the open-file dialog does.
// Anything else (several files, a folder, a remote address, text) is refused
// while it is dragged, and a drop of it is never applied. The number fields
// take no drops of their own.
void AcceptFileDrops(TForm1& form);

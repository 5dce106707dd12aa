#pragma once

class QWidget;

// Where the keyboard focus goes in the window, the same on every platform:
// - a click on a push button, check box or radio button takes the focus, and
//   so finishes the field being edited before the click's handler runs, even
//   where the style keeps buttons out of click focus (macOS gives them Tab
//   focus only). Whether Tab visits buttons stays the platform's choice.
// - the two radio buttons are one Tab stop, at the ticked one; the arrow keys
//   move between them.
void ApplyFocusPolicy(QWidget* window);

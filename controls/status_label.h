#pragma once

#include "passive_label.h"

// The status of the last load or save ("Loaded", "Saved", "Not saved").
// Screen readers meet it as a notification named by its text, and Announce()
// has them read it out, also when the text is the same as before.
class StatusLabel : public PassiveLabel {
    Q_OBJECT

public:
    StatusLabel(const QString& text, QWidget* parent);

    // Tells screen readers that the status has something new to say. Call it
    // once a load or save has set the status (and its pictures).
    void Announce();
};

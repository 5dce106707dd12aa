#pragma once

#include <QPixmap>

#include "passive_label.h"

// A label that can say its text is a warning: a warning sign then stands
// beside the text, which itself stays exactly as set (screen readers read it
// as the label's name). The text wraps within the label's width. The sign is
// a picture of the program's own, loaded when it is first drawn: the style's
// icon would have the icon theme searched, which costs a start-up time.
class WarningLabel : public PassiveLabel {
    Q_OBJECT

public:
    explicit WarningLabel(QWidget* parent);

    void SetWarning(bool warning);
    bool IsWarning() const { return warning_; }
    // Has screen readers read the text out, as a status is.
    void Announce();

    // Shown, it is drawn with the rest of the window, not after it.
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool warning_ = false;
    QPixmap sign_;
};

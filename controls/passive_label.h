#pragma once

#include <QLabel>

// A label or picture. It never takes the focus, but a mouse press on it (when
// enabled) finishes editing in the field that has the focus, which keeps it.
class PassiveLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

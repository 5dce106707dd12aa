#pragma once

#include <QPixmap>
#include <QString>

// A picture of the program's own (resources/, under ":/pictures/"), as drawn
// for the screen: the file at twice the size above a pixel ratio of 1, so it
// stays sharp at 150% and 200%.
QPixmap LoadPicture(const QString& name, qreal screenRatio);

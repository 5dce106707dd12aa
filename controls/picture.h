#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QPixmap>
#include <QString>

// A picture of the program's own (resources/, under ":/pictures/"), as drawn
// for the screen: the one at twice the size above a pixel ratio of 1, so it
// stays sharp at 150% and 200%. Shown from where it lies in the program,
// without a copy.
QPixmap LoadPicture(const QString& name, qreal screenRatio);

// The picture held in `data` (resources/picture_format.h), which must outlive
// it; a null image when `data` is not one.
QImage PictureFromData(QByteArrayView data);

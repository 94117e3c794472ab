#pragma once

#include <QByteArray>

class QImage;

// The image as a baseline JPEG with 8 bits a colour channel (RGB), at the
// given quality; empty for a null image or when libjpeg refuses it.
QByteArray EncodeJpeg(const QImage& image, int quality = 100);

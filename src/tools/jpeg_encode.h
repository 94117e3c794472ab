#pragma once

#include <QByteArray>

class QImage;

// Window captures are text and thin lines on flat colour: at this quality,
// with full colour resolution, their edges stay sharp (about 45 dB against
// the capture) at half the bytes of quality 100.
inline constexpr int kCaptureJpegQuality = 92;

// The image as a baseline JPEG with 8 bits a colour channel (RGB), colour
// not subsampled and Huffman tables fitted to the picture, at the given
// quality; empty for a null image or when libjpeg refuses it.
QByteArray EncodeJpeg(const QImage& image, int quality = kCaptureJpegQuality);

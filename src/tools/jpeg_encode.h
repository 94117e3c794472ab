#pragma once

#include <QByteArray>

class QImage;

// Window captures are stored at the highest quality: every quantisation
// step is 1, so text and thin lines keep their edges. The Huffman tables
// fitted to each picture (lossless) keep the report small.
inline constexpr int kCaptureJpegQuality = 100;

// The image as a baseline JPEG with 8 bits a colour channel (RGB), colour
// sampled at half resolution each way (libjpeg's standard) and Huffman
// tables fitted to the picture, at the given quality; empty for a null
// image or when libjpeg refuses it.
QByteArray EncodeJpeg(const QImage& image, int quality = kCaptureJpegQuality);

#include "tools/jpeg_encode.h"

#include <QImage>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return:
// jump back to the encoder instead of ending the program.
struct ErrorJump {
    jpeg_error_mgr base{};
    std::jmp_buf back{};
};

[[noreturn]] void JumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->back, 1);
}

// Everything the jump may skip lives here, outside the function that jumps.
struct Compression {
    jpeg_compress_struct info{};
    ErrorJump error;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ~Compression()
    {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
};

bool Compress(Compression& c, const QImage& rgb, int quality)
{
    c.info.err = jpeg_std_error(&c.error.base);
    c.error.base.error_exit = JumpBack;
    if (setjmp(c.error.back))
        return false;
    jpeg_create_compress(&c.info);
    jpeg_mem_dest(&c.info, &c.buffer, &c.size);
    c.info.image_width = static_cast<JDIMENSION>(rgb.width());
    c.info.image_height = static_cast<JDIMENSION>(rgb.height());
    c.info.input_components = 3;
    c.info.in_color_space = JCS_RGB;
    // libjpeg's standard layout: brightness at full resolution, colour at
    // half resolution each way. Text and lines keep their edges in the
    // brightness; full-resolution colour would cost about an eighth more
    // bytes at this quality, for the saturation of thin coloured lines.
    jpeg_set_defaults(&c.info);
    jpeg_set_quality(&c.info, quality, TRUE);
    c.info.optimize_coding = TRUE;
    jpeg_start_compress(&c.info, TRUE);
    while (c.info.next_scanline < c.info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(c.info.next_scanline)));
        jpeg_write_scanlines(&c.info, &row, 1);
    }
    jpeg_finish_compress(&c.info);
    return true;
}

} // namespace

QByteArray EncodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Compression c;
    if (!Compress(c, rgb, quality))
        return {};
    return QByteArray(reinterpret_cast<const char*>(c.buffer), static_cast<qsizetype>(c.size));
}

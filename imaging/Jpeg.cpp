// JPEG file images through the libjpeg API.

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "imaging/PictureBytes.h"

namespace zoptra {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return; it jumps back
// to the encoder with longjmp. Everything between setjmp and longjmp is plain C data.
struct JpegErrorJump {
    jpeg_error_mgr mgr;
    std::jmp_buf back;
};

[[noreturn]] void JumpBack(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegErrorJump*>(cinfo->err);
    std::longjmp(err->back, 1);
}

void NoMessage(j_common_ptr) {}

// Encodes rows of packed red-green-blue bytes; returns the malloc'ed file image or null.
unsigned char* EncodeRgbRows(const unsigned char* pixels, int width, int height, int stride,
                             int quality, unsigned long* size) {
    jpeg_compress_struct cinfo{};
    JpegErrorJump err{};
    // The library keeps out pointing at its current buffer, which belongs to us; its address is
    // taken, so it lives in memory and survives the jump.
    unsigned char* out = nullptr;
    *size = 0;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JumpBack;
    err.mgr.output_message = NoMessage;
    if (setjmp(err.back)) {
        jpeg_destroy_compress(&cinfo);
        std::free(out);
        return nullptr;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + std::ptrdiff_t(cinfo.next_scanline) * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return out;
}

}  // namespace

std::string BitmapToJpeg(const Pixels& bitmap, int width, int height, bool compress) {
    (void)width;
    (void)height;
    if (bitmap.IsNull()) {
        return {};
    }
    std::vector<unsigned char> rgb(std::size_t(bitmap.width) * std::size_t(bitmap.height) * 3);
    std::size_t at = 0;
    for (const std::uint32_t p : bitmap.argb) {
        rgb[at++] = static_cast<unsigned char>(RedOf(p));
        rgb[at++] = static_cast<unsigned char>(GreenOf(p));
        rgb[at++] = static_cast<unsigned char>(BlueOf(p));
    }
    unsigned long size = 0;
    unsigned char* data = EncodeRgbRows(rgb.data(), bitmap.width, bitmap.height, bitmap.width * 3,
                                        compress ? kJpegCompressedQuality : kJpegQuality, &size);
    if (data == nullptr) {
        return {};
    }
    std::string out(reinterpret_cast<const char*>(data), size);
    std::free(data);
    return out;
}

}  // namespace zoptra

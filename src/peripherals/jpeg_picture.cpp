#include "peripherals/jpeg_picture.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace JpegPicture {

namespace {

// Pictures larger than this are refused rather than decoded into memory.
constexpr JDIMENSION kMaxSide = 16384;

struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr info)
{
    auto *manager = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void onMessage(j_common_ptr) {} // warnings are not shown

} // namespace

bool looksLikeJpeg(const QByteArray &data)
{
    return data.startsWith(QByteArray("\xFF\xD8\xFF", 3));
}

QImage decode(const QByteArray &data, QString *error)
{
    jpeg_decompress_struct info{};
    ErrorManager manager{};
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = onError;
    manager.base.output_message = onMessage;
    // Everything setjmp may come back to lives outside this frame's registers.
    QImage *volatile image = new QImage;
    if (setjmp(manager.jump) != 0) {
        jpeg_destroy_decompress(&info);
        delete image;
        if (error)
            *error = QString::fromLocal8Bit(manager.message);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width == 0 || info.output_height == 0 || info.output_width > kMaxSide ||
        info.output_height > kMaxSide || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        delete image;
        if (error)
            *error = QStringLiteral("Tamanho de imagem não suportado");
        return {};
    }
    *image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    QImage result = std::move(*image);
    delete image;
    return result;
}

} // namespace JpegPicture

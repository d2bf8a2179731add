#include "peripherals/jpeg_picture.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace JpegPicture {

namespace {

constexpr long kMaxDecoderBytes = 256L * 1024 * 1024;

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

// The largest libjpeg reduction (1/1, 1/2, 1/4 or 1/8) whose result still
// covers fit on both sides.
unsigned int reduction(JDIMENSION width, JDIMENSION height, QSize fit)
{
    for (unsigned int denominator : {8u, 4u, 2u}) {
        const JDIMENSION scaledWidth = (width + denominator - 1) / denominator;
        const JDIMENSION scaledHeight = (height + denominator - 1) / denominator;
        if (scaledWidth >= JDIMENSION(qMax(fit.width(), 1)) &&
            scaledHeight >= JDIMENSION(qMax(fit.height(), 1)))
            return denominator;
    }
    return 1;
}

} // namespace

bool looksLikeJpeg(const QByteArray &data)
{
    return data.startsWith(QByteArray("\xFF\xD8\xFF", 3));
}

QImage decode(const QByteArray &data, QSize fit, QString *error)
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
    // A progressive file keeps every coefficient of the whole picture while it
    // decodes; beyond this the library stops with its own message instead of
    // taking whatever memory the header asks for.
    info.mem->max_memory_to_use = kMaxDecoderBytes;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    const auto refuse = [&](const QString &reason) {
        jpeg_destroy_decompress(&info);
        delete image;
        if (error)
            *error = reason;
        return QImage();
    };
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxSide ||
        info.image_height > kMaxSide)
        return refuse(kUnsupportedSize);
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = reduction(info.image_width, info.image_height, fit);
    jpeg_start_decompress(&info);
    if (info.output_width == 0 || info.output_height == 0 || info.output_components != 3)
        return refuse(kUnsupportedSize);
    *image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    // The allocation can fail for a picture within the limits when memory is short.
    if (image->isNull())
        return refuse(kOutOfMemory);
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

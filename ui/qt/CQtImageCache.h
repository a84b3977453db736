#pragma once

#include "ui/TDrawInfo.h"

#include <QImage>
#include <QMargins>
#include <QSize>
#include <memory>

namespace DuiLib {

// A skin picture as it is drawn: decoded from its file and brought to the
// size it covers on screen (scaled, or stretched between its corners), in
// device pixels: premultiplied ARGB, or RGB888 when no pixel is see-through.
// A picture with corners whose edges do not change along their length and
// whose middle is one colour is kept once for every size: its corners at the
// window's scale around a middle row and column one pixel wide, which
// stretch (stretch: the corners' widths in device pixels).
struct CQtPicture {
    QImage image;
    QMargins stretch;
};

// Skin pictures, decoded once per size they are drawn at. A picture lives
// as long as some widget that shows it holds it (CQtShownImages); drawing it
// again at the same size only copies pixels, so a frame never decodes or
// scales a file. The high-resolution copy ("name@2x.png") is used when the
// picture is drawn larger than itself or the window's scale is above 96 dpi.
// User-interface thread only.
class CQtImageCache {
public:
    struct File;
    // One image string of the layouts with the file it names.
    struct Image {
        TDrawInfo info;
        File* file = nullptr;
    };

    // The parsed image string, or null when it names no file. Parsed once;
    // a change of the skin folder starts afresh (CheckSkinFolder).
    static const Image* Find(const CDuiString& image);
    // True when the image's file can be read.
    static bool Exists(const Image& image);
    // The picture of an image drawn over size (logical pixels) on a device
    // with the given pixel ratio, in a window of the given scale (dpi: the
    // corners grow with it). Null when the file is missing or unreadable.
    static std::shared_ptr<const CQtPicture> Picture(const Image& image, QSize size, qreal dpr,
                                                     int dpi);
    // The picture with its colour replaced by the RGB of argb, keeping its
    // alpha, in a scratch image of the picture's size that every tinted draw
    // of that size reuses (valid until the next call).
    static const QImage& Tinted(const CQtPicture& picture, uint32_t argb);

    // Called before painting: forgets the parsed strings when the skin
    // folder changed since the last paint.
    static void CheckSkinFolder();
    // How often a skin file (a path as in image strings) was decoded since
    // the program started.
    static int DecodeCount(const CDuiString& file);
    // Pictures alive now (held by some widget).
    static int LivePictures();
};

} // namespace DuiLib

#include "ui/qt/CQtImageCache.h"

#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMargins>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QtWidgets/qdrawutil.h>
#include <algorithm>
#include <array>
#include <immintrin.h>
#include <malloc.h>
#include <map>
#include <tuple>
#include <unordered_map>

namespace DuiLib {

struct CQtImageCache::File {
    QString path;   // the picture
    QString hiPath; // its @2x copy, empty when there is none
    QSize size;     // invalid when the file cannot be read
    QSize hiSize;
};

namespace {

// One channel of the colour at alpha a, premultiplied and rounded:
// (value * a + 127) / 255. A light's picture is tinted on every frame its
// colour changes, so the rows go several pixels at a time below: the alpha
// spread over the four channels in 16 bits, times the colour's channels
// (255 for alpha), plus 127, divided by 255 as (x * 0x8081) >> 23, which is
// exact for every x up to 255 * 255 + 127. Every width gives the same bits.
inline uint32_t Premultiplied(uint32_t value, uint32_t a) {
    return (value * a + 127) / 255;
}

// out = the opaque colour premultiplied by the alpha of each pixel of in,
// the row's last pixels one by one.
void TintTail(const QRgb* in, QRgb* out, int from, int width, QRgb colour) {
    for (int x = from; x < width; ++x) {
        uint32_t a = in[x] >> 24;
        out[x] = qRgba(static_cast<int>(Premultiplied(qRed(colour), a)),
                       static_cast<int>(Premultiplied(qGreen(colour), a)),
                       static_cast<int>(Premultiplied(qBlue(colour), a)), static_cast<int>(a));
    }
}

// The colour's channels in the order of a pixel's bytes (blue, green, red;
// 255 for alpha), twice, in 16 bits.
__m128i ChannelsOf(QRgb colour) {
    const auto b = static_cast<short>(qBlue(colour));
    const auto g = static_cast<short>(qGreen(colour));
    const auto r = static_cast<short>(qRed(colour));
    return _mm_setr_epi16(b, g, r, 255, b, g, r, 255);
}

// Four pixels at a time (SSE2, every x86-64 processor): the alphas spread
// over the four channels with shifts.
void TintRowNarrow(const QRgb* in, QRgb* out, int width, QRgb colour) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i channels = ChannelsOf(colour);
    const __m128i half = _mm_set1_epi16(127);
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(0x8081));
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        __m128i a = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), 24);
        a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        auto scale = [&](__m128i alpha) {
            __m128i v = _mm_add_epi16(_mm_mullo_epi16(alpha, channels), half);
            return _mm_srli_epi16(_mm_mulhi_epu16(v, inverse), 7);
        };
        __m128i low = scale(_mm_unpacklo_epi8(a, zero));
        __m128i high = scale(_mm_unpackhi_epi8(a, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
    }
    TintTail(in, out, x, width, colour);
}

// Sixteen channels at their alphas (16 bits each), premultiplied.
[[gnu::target("avx2")]] inline __m256i ScaleWide(__m256i alpha, __m256i channels) {
    const __m256i half = _mm256_set1_epi16(127);
    const __m256i inverse = _mm256_set1_epi16(static_cast<short>(0x8081));
    __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(alpha, channels), half);
    return _mm256_srli_epi16(_mm256_mulhi_epu16(v, inverse), 7);
}

// Eight pixels at a time where the processor has AVX2: one shuffle spreads
// the alphas of four pixels over their channels in 16 bits.
[[gnu::target("avx2")]] void TintRowWide(const QRgb* in, QRgb* out, int width, QRgb colour) {
    const __m256i channels = _mm256_broadcastsi128_si256(ChannelsOf(colour));
    const char z = -128; // a zero byte
    const __m256i firstTwo = _mm256_setr_epi8(3, z, 3, z, 3, z, 3, z, 7, z, 7, z, 7, z, 7, z, 3, z,
                                              3, z, 3, z, 3, z, 7, z, 7, z, 7, z, 7, z);
    const __m256i lastTwo =
        _mm256_setr_epi8(11, z, 11, z, 11, z, 11, z, 15, z, 15, z, 15, z, 15, z, 11, z, 11, z, 11,
                         z, 11, z, 15, z, 15, z, 15, z, 15, z);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        __m256i low = ScaleWide(_mm256_shuffle_epi8(pixels, firstTwo), channels);
        __m256i high = ScaleWide(_mm256_shuffle_epi8(pixels, lastTwo), channels);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(low, high));
    }
    TintRowNarrow(in + x, out + x, width - x, colour);
}

using TintRowFunction = void (*)(const QRgb*, QRgb*, int, QRgb);

// The widest the processor runs, chosen once.
TintRowFunction TintRow() {
    static const TintRowFunction chosen =
        __builtin_cpu_supports("avx2") ? TintRowWide : TintRowNarrow;
    return chosen;
}

// Image strings built while the user drags (a panned picture's source
// rectangle) are parsed anew after this many.
constexpr size_t kMaxImageStrings = 4096;
// A decode at least this large is handed back to the system when done.
constexpr qsizetype kTrimAfterBytes = 1 << 20;

// What one picture is made from and how it is drawn.
struct Key {
    const CQtImageCache::File* file;
    bool hiRes;
    QRect source; // in the chosen file's pixels
    QMargins corner;
    QSize size; // device pixels; invalid for a stretching picture (any size)
    int dprPercent;
    int dpi; // only where corners grow with the scale

    auto Tie() const {
        return std::make_tuple(file, hiRes, source.left(), source.top(), source.width(),
                               source.height(), corner.left(), corner.top(), corner.right(),
                               corner.bottom(), size.width(), size.height(), dprPercent, dpi);
    }
    bool operator<(const Key& o) const { return Tie() < o.Tie(); }
};

struct Cache {
    std::string skinFolder;
    std::unordered_map<std::string, std::unique_ptr<CQtImageCache::Image>> images;
    std::map<QString, std::unique_ptr<CQtImageCache::File>> files;
    std::map<Key, std::weak_ptr<const CQtPicture>> pictures;
    std::map<QString, int> decodes;
    // One scratch image per size that was tinted (lights come in a few
    // sizes), so that a tinted picture is exactly the picture's size and
    // tinting allocates nothing once each size was seen.
    std::map<std::pair<int, int>, QImage> scratch;
};

Cache& C() {
    static Cache cache;
    return cache;
}

CQtImageCache::File* FileOf(const QString& path) {
    auto& file = C().files[path];
    if (file)
        return file.get();
    file = std::make_unique<CQtImageCache::File>();
    file->path = path;
    file->size = QImageReader(path).size();
    if (path.endsWith(QStringLiteral(".png"))) {
        QString hi = path.left(path.size() - 4) + QStringLiteral("@2x.png");
        QSize hiSize = QFileInfo::exists(hi) ? QImageReader(hi).size() : QSize();
        if (hiSize.isValid()) {
            file->hiPath = hi;
            file->hiSize = hiSize;
        }
    }
    return file.get();
}

QImage Decode(const QString& path) {
    ++C().decodes[path];
    QImage image = QImageReader(path).read();
    if (image.isNull())
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The decoded file brought to the key's size: scaled with a smoothing
// filter, or with its corners kept and the rest stretched.
QImage Render(const QImage& decoded, const Key& key, const QMargins& targetCorner) {
    if (key.corner.isNull()) {
        if (key.source == decoded.rect() && key.size == decoded.size())
            return decoded;
        return decoded.copy(key.source)
            .scaled(key.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    QImage out(key.size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    qDrawBorderPixmap(&painter, out.rect(), targetCorner, QPixmap::fromImage(decoded), key.source,
                      key.corner);
    return out;
}

// A picture without a see-through pixel is kept without alpha, in three
// bytes a pixel: Qt copies it instead of blending it, and the window's
// background takes a quarter less memory.
QImage WithoutUnusedAlpha(QImage image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return image;
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

// True when every edge of a picture with corners stays the same along its
// length and its middle is one colour: then one pixel of each stretches.
bool Stretchable(const QImage& image, const QRect& source, const QMargins& corner) {
    QRect middle = source.marginsRemoved(corner);
    if (middle.width() <= 0 || middle.height() <= 0 || corner.isNull())
        return false;
    auto pixel = [&image](int x, int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    };
    for (int y = source.top(); y <= source.bottom(); ++y)
        for (int x = middle.left() + 1; x <= middle.right(); ++x)
            if (pixel(x, y) != pixel(middle.left(), y))
                return false;
    for (int x = source.left(); x <= source.right(); ++x)
        for (int y = middle.top() + 1; y <= middle.bottom(); ++y)
            if (pixel(x, y) != pixel(x, middle.top()))
                return false;
    return true;
}

int Grow(int v, int dpi, qreal dpr) {
    return qRound(v * dpi / 96.0 * dpr);
}

// Decodes a file and brings it to the key's size, or to its stretching
// form (then the key becomes the one of any size). The decoded file, and
// what converting it took, is given back to the system at once when it was
// large: a window's background at 150 % passes through 25 MB on its way to
// 6 MB.
std::shared_ptr<CQtPicture> Make(const QString& path, Key& key, bool corners, qreal dpr,
                                 const QMargins& targetCorner) {
    auto picture = std::make_shared<CQtPicture>();
    qsizetype decodedBytes = 0;
    {
        QImage decoded = Decode(path);
        if (decoded.isNull())
            return nullptr;
        decodedBytes = decoded.sizeInBytes();
        if (corners && Stretchable(decoded, key.source, key.corner)) {
            key.size = QSize();
            picture->stretch = targetCorner;
            Key small = key;
            small.size = QSize(targetCorner.left() + 1 + targetCorner.right(),
                               targetCorner.top() + 1 + targetCorner.bottom());
            picture->image = Render(decoded, small, targetCorner);
        } else {
            picture->image = WithoutUnusedAlpha(Render(decoded, key, targetCorner));
        }
    }
    picture->image.setDevicePixelRatio(dpr);
    if (decodedBytes >= kTrimAfterBytes)
        malloc_trim(0);
    return picture;
}

void ForgetUnused() {
    auto& pictures = C().pictures;
    for (auto it = pictures.begin(); it != pictures.end();)
        it = it->second.expired() ? pictures.erase(it) : std::next(it);
}

} // namespace

const CQtImageCache::Image* CQtImageCache::Find(const CDuiString& image) {
    Cache& c = C();
    if (auto it = c.images.find(image); it != c.images.end())
        return it->second.get();
    if (c.images.size() >= kMaxImageStrings)
        c.images.clear();
    std::unique_ptr<Image> entry;
    TDrawInfo info = TDrawInfo::Parse(image);
    if (!info.file.empty()) {
        entry = std::make_unique<Image>();
        entry->file = FileOf(QString::fromStdString(CResourceManager::ResolvePath(info.file)));
        entry->info = std::move(info);
    }
    return c.images.emplace(image, std::move(entry)).first->second.get();
}

bool CQtImageCache::Exists(const Image& image) {
    return image.file && image.file->size.isValid();
}

std::shared_ptr<const CQtPicture> CQtImageCache::Picture(const Image& image, QSize size, qreal dpr,
                                                         int dpi) {
    if (!Exists(image))
        return nullptr;
    const File& file = *image.file;
    const TDrawInfo& info = image.info;
    QSize device = (QSizeF(size) * dpr).toSize();
    QRect source = info.hasSource ? QRect(info.source.left, info.source.top, info.source.Width(),
                                          info.source.Height())
                                  : QRect(QPoint(0, 0), file.size);
    if (device.isEmpty() || source.isEmpty())
        return nullptr;
    bool larger = device.width() > source.width() * 1.2 || device.height() > source.height() * 1.2;
    bool hiRes = !file.hiPath.isEmpty() && (larger || dpi > 96);
    int k = hiRes ? 2 : 1;
    const DuiRect& c = info.corner;
    bool corners = c.left || c.top || c.right || c.bottom;
    Key key{&file,
            hiRes,
            QRect(source.left() * k, source.top() * k, source.width() * k, source.height() * k)
                .intersected(QRect(QPoint(0, 0), hiRes ? file.hiSize : file.size)),
            corners ? QMargins(c.left * k, c.top * k, c.right * k, c.bottom * k) : QMargins(),
            device,
            qRound(dpr * 100),
            corners ? dpi : 0};
    if (key.source.isEmpty())
        return nullptr;
    Cache& cache = C();
    Key stretching = key;
    stretching.size = QSize();
    for (const Key* k : {&stretching, &key})
        if (auto it = cache.pictures.find(*k); it != cache.pictures.end())
            if (auto alive = it->second.lock())
                return alive;

    auto picture = Make(hiRes ? file.hiPath : file.path, key, corners, dpr,
                        QMargins(Grow(c.left, dpi, dpr), Grow(c.top, dpi, dpr),
                                 Grow(c.right, dpi, dpr), Grow(c.bottom, dpi, dpr)));
    if (!picture)
        return nullptr;
    ForgetUnused();
    cache.pictures[key] = picture;
    return picture;
}

const QImage& CQtImageCache::Tinted(const CQtPicture& picture, uint32_t argb) {
    const QImage& source = picture.image;
    const int width = source.width();
    const int height = source.height();
    Cache& c = C();
    QImage& scratch = c.scratch[{width, height}];
    if (scratch.isNull())
        scratch = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    scratch.setDevicePixelRatio(source.devicePixelRatio());
    const QRgb colour = argb | 0xFF000000u;
    if (source.depth() != 32) { // kept without alpha: the colour everywhere
        scratch.fill(colour);
        return scratch;
    }
    const auto* in = reinterpret_cast<const QRgb*>(source.constBits());
    auto* out = reinterpret_cast<QRgb*>(scratch.bits());
    const qsizetype inStride = source.bytesPerLine() / 4;
    const qsizetype outStride = scratch.bytesPerLine() / 4;
    const TintRowFunction tintRow = TintRow();
    // Rows of 32-bit pixels follow one another without a gap: the picture is
    // one long row then (a light's rows are short).
    if (inStride == width && outStride == width) {
        tintRow(in, out, width * height, colour);
        return scratch;
    }
    for (int y = 0; y < height; ++y, in += inStride, out += outStride)
        tintRow(in, out, width, colour);
    return scratch;
}

void CQtImageCache::CheckSkinFolder() {
    Cache& c = C();
    CDuiString folder = CPaintManagerUI::GetResourcePath();
    if (folder == c.skinFolder)
        return;
    c.skinFolder = std::move(folder);
    c.images.clear();
}

int CQtImageCache::DecodeCount(const CDuiString& file) {
    auto it = C().decodes.find(QString::fromStdString(CResourceManager::ResolvePath(file)));
    return it == C().decodes.end() ? 0 : it->second;
}

int CQtImageCache::LivePictures() {
    int live = 0;
    for (const auto& [key, picture] : C().pictures)
        live += picture.expired() ? 0 : 1;
    return live;
}

} // namespace DuiLib

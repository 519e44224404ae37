/*
 * Draws the program's SVG icons from the resources in a single colour. Each name's file is read
 * once into a shared renderer cache, drawn centred at its own proportions onto a transparent
 * image, and then every drawn pixel is recoloured with its coverage kept. appIcon wraps this in an
 * icon engine that keeps one pixmap per pixel size and mode and fades the disabled mode, while
 * appIconPixmap draws a single picture with no caching. Font glyph code points are mapped to icon
 * names, so glyph callers get the same icons.
 */
#include "widgets/appIcons.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

namespace {

QString iconPath(const QString &name)
{
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

// One renderer per file, read once.
QSvgRenderer *renderer(const QString &name)
{
    // Names with no file or an invalid file are cached as an empty pointer, so each is looked up
    // only once and gives nullptr from then on.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        std::shared_ptr<QSvgRenderer> loaded;
        if (QFile::exists(iconPath(name))) {
            loaded = std::make_shared<QSvgRenderer>(iconPath(name));
            if (!loaded->isValid())
                loaded.reset();
        }
        it = cache.insert(name, loaded);
    }
    return it->get();
}

QImage drawn(const QString &name, const QColor &colour, const QSize &pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer *svg = renderer(name);
    // With no renderer or an empty size, the image is returned fully transparent.
    if (!svg || pixels.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture keeps its proportions, centred.
    QSizeF box = svg->viewBoxF().size();
    box.scale(QSizeF(pixels), Qt::KeepAspectRatio);
    // Example: a 24x12 view box in 32x32 pixels scales to 32x16 and is placed at (0, 8).
    const QRectF target((pixels.width() - box.width()) / 2, (pixels.height() - box.height()) / 2, box.width(),
                        box.height());
    svg->render(&painter, target);
    // Every drawn pixel takes the colour, its coverage kept.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    return image;
}

class TintedSvgEngine : public QIconEngine
{
public:
    TintedSvgEngine(QString name, QColor colour)
        : m_name(std::move(name))
        , m_colour(std::move(colour))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // The pixmap is drawn at the device's pixel ratio: a 16x16 rect on a ratio-2 screen draws
        // 32x32 pixels, which are marked ratio 2 so they fill the rect sharply.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap image = drawnOnce((QSizeF(rect.size()) * ratio).toSize(), mode);
        image.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, image);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override { return drawnOnce(size, mode); }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap result = pixmap((QSizeF(size) * scale).toSize(), mode, state);
        result.setDevicePixelRatio(scale);
        return result;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new TintedSvgEngine(m_name, m_colour); }
    QString key() const override { return QStringLiteral("TintedSvgEngine"); }
    bool isNull() override { return renderer(m_name) == nullptr; }

private:
    // Each size and mode is drawn once: buttons are painted again and again.
    QPixmap drawnOnce(const QSize &pixels, QIcon::Mode mode)
    {
        // Width goes in the high 32 bits, the height's low 16 bits start at bit 8, and the mode
        // sits in the low bits.
        const quint64 key = (quint64(quint32(pixels.width())) << 32) | (quint64(quint16(pixels.height())) << 8)
                            | quint64(mode);
        auto it = m_drawn.constFind(key);
        if (it == m_drawn.constEnd())
            it = m_drawn.insert(key, QPixmap::fromImage(drawn(m_name, colourFor(mode), pixels)));
        return *it;
    }

    QColor colourFor(QIcon::Mode mode) const
    {
        if (mode != QIcon::Disabled)
            return m_colour;
        QColor faded = m_colour;
        // A disabled icon keeps its colour at 38 % of its alpha, so an opaque colour gets alpha
        // 0.38.
        faded.setAlphaF(m_colour.alphaF() * 0.38);
        return faded;
    }

    QString m_name;
    QColor m_colour;
    QHash<quint64, QPixmap> m_drawn;
};

} // namespace

bool hasAppIcon(const QString &name)
{
    return renderer(name) != nullptr;
}

QIcon appIcon(const QString &name, const QColor &colour)
{
    // An unknown name gives a null QIcon rather than an engine.
    if (!hasAppIcon(name))
        return QIcon();
    return QIcon(new TintedSvgEngine(name, colour));
}

QPixmap appIconPixmap(const QString &name, const QColor &colour, int size, qreal devicePixelRatio)
{
    // The size is in logical pixels: size 24 at ratio 1.5 draws 36x36 pixels, which are marked
    // ratio 1.5.
    QImage image = drawn(name, colour, QSize(size, size) * devicePixelRatio);
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(image);
}

QString appFontGlyphName(char32_t codePoint)
{
    switch (codePoint) {
    case AppGlyph::Animal:
        return QStringLiteral("paw");
    case AppGlyph::Cut:
        return QStringLiteral("content-cut");
    case AppGlyph::FontSize:
        return QStringLiteral("format-size");
    case AppGlyph::Dog:
        return QStringLiteral("dog");
    case AppGlyph::Cat:
        return QStringLiteral("cat");
    // Any code point not listed here gives an empty name, which appFontGlyph passes on to appIcon
    // like any other name.
    default:
        return QString();
    }
}

QIcon appFontGlyph(char32_t codePoint, const QColor &colour)
{
    return appIcon(appFontGlyphName(codePoint), colour);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/wmfplayer.h"

#include "metafile/bytereader.h"
#include "metafile/gdicanvas.h"
#include "metafile/gditext.h"
#include "metafile/invalidmetafile.h"
#include "metafile/metafilepicture.h"
#include "metafile/wmfrecords.h"

#include <QImage>
#include <cmath>

namespace {
// Far more records than any real picture has; a file with more is taken as broken.
constexpr qsizetype MaxRecords = 1 << 22;
constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr qsizetype PlaceableHeaderSize = 22;
constexpr qsizetype HeaderSize = 18;
constexpr quint16 SetWindowOrg = 0x020B;
constexpr quint16 SetWindowExt = 0x020C;

struct Record {
    quint16 function;
    QByteArrayView parameters;
};

// Calls visit for each record up to EOF; throws when the chain leaves the buffer or never ends.
template <typename Visit> void walkRecords(QByteArrayView data, qsizetype first, Visit&& visit) {
    ByteReader r(data);
    r.seek(first);
    for (qsizetype count = 0;; ++count) {
        if (count > MaxRecords)
            throw invalidMetafile();
        const qsizetype start = r.position();
        const quint32 words = r.u32();
        const quint16 function = r.u16();
        if (words < 3 || words > quint32(r.size() / 2))
            throw invalidMetafile();
        const QByteArrayView parameters = r.slice(start + 6, qint64(words) * 2 - 6);
        if (function == 0)
            return;
        visit(Record{function, parameters});
        r.seek(start + qsizetype(words) * 2);
    }
}
} // namespace

bool WmfPlayer::recognises(QByteArrayView bytes) {
    ByteReader r(bytes);
    if (r.remaining() < HeaderSize)
        return false;
    if (r.u32() == PlaceableKey)
        return true;
    r.seek(0);
    const quint16 type = r.u16();
    const quint16 headerWords = r.u16();
    return (type == 1 || type == 2) && headerWords == HeaderSize / 2;
}

WmfPlayer::WmfPlayer(QByteArrayView bytes) : data(bytes) {
    ByteReader r(bytes);
    std::optional<QRectF> box;
    double unitsPerInch = 0;
    if (r.u32() == PlaceableKey) {
        r.skip(2);
        const qint16 left = r.i16();
        const qint16 top = r.i16();
        const qint16 right = r.i16();
        const qint16 bottom = r.i16();
        unitsPerInch = r.u16();
        if (unitsPerInch == 0 || right == left || bottom == top)
            throw invalidMetafile();
        box = QRectF(QPointF(left, top), QPointF(right, bottom));
        firstRecord = PlaceableHeaderSize;
        placeable = true;
    }
    r.seek(firstRecord);
    const quint16 type = r.u16();
    const quint16 headerWords = r.u16();
    r.skip(2 + 4);
    objectCount = r.u16();
    if ((type != 1 && type != 2) || headerWords != HeaderSize / 2)
        throw invalidMetafile();
    firstRecord += HeaderSize;

    std::optional<QPointF> origin;
    std::optional<QSizeF> extent;
    walkRecords(data, firstRecord, [&](const Record& record) {
        // A record too short to read is skipped when the picture is played, so here as well.
        if ((record.function != SetWindowOrg && record.function != SetWindowExt) ||
            record.parameters.size() < 4)
            return;
        ByteReader p(record.parameters);
        const double y = p.i16();
        const double x = p.i16();
        if (record.function == SetWindowOrg && !origin)
            origin = QPointF(x, y);
        if (record.function == SetWindowExt && !extent && x != 0 && y != 0)
            extent = QSizeF(x, y);
    });

    if (box) {
        window = *box;
        size = QSize(qRound(std::abs(box->width()) * 96 / unitsPerInch),
                     qRound(std::abs(box->height()) * 96 / unitsPerInch));
    } else {
        if (!extent)
            throw invalidMetafile();
        window = QRectF(origin.value_or(QPointF()), *extent);
        size = QSize(qRound(std::abs(extent->width())), qRound(std::abs(extent->height())));
    }
    checkPictureSize(size);
}

QRectF WmfPlayer::drawnArea(QSize target) const {
    // The canvas measures what it draws, so the pass draws onto a single pixel.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    return replay(painter, target, QTransform());
}

void WmfPlayer::play(QPainter& painter, QSize target) const {
    QTransform fit;
    if (placeable) {
        // Some writers (Inkscape 0.91) put the drawing partly outside the window they declare.
        // Windows then frames what is drawn, as it does for a metafile without a suggested size;
        // a drawing inside its window keeps the window.
        const QRectF area = drawnArea(target);
        const QRectF window(QPointF(0, 0), QSizeF(target));
        const double slack = 0.02 * std::max(target.width(), target.height());
        if (area.isValid() && !window.adjusted(-slack, -slack, slack, slack).contains(area))
            fit = QTransform(target.width() / area.width(), 0, 0, target.height() / area.height(),
                             -area.left() * target.width() / area.width(),
                             -area.top() * target.height() / area.height());
    }
    replay(painter, target, fit);
}

QRectF WmfPlayer::replay(QPainter& painter, QSize target, const QTransform& fit) const {
    DeviceContext dc(fit, QSizeF(96 / 25.4, 96 / 25.4));
    // Set up as a program sets up the DC it plays a metafile into: MM_ANISOTROPIC, the picture's
    // window onto a viewport of the target's pixels. The file's own records then change that
    // mapping as they would there: its window records move and size the window, its viewport
    // records the viewport in the target's pixels, and a SetMapMode to MM_TEXT or a fixed mode
    // draws in those pixels or at that mode's scale, no longer fitted to the target.
    dc.setMapMode(DeviceContext::Anisotropic);
    dc.state().windowOrg = window.topLeft();
    dc.setWindowExt(window.size());
    dc.setViewportExt(QSizeF(target));
    // Each pass has the whole budget: the measuring one, onto a single pixel, costs far less
    // than drawing, and refuses a file as early as the drawing pass would.
    WorkBudget budget;
    GdiCanvas canvas(painter, dc, target, budget);
    WmfRecords records(canvas, objectCount);
    walkRecords(data, firstRecord,
                [&](const Record& record) { records.play(record.function, record.parameters); });
    return canvas.paintedArea();
}

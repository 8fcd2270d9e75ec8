#include "FittingLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

QFont atPoints(const QFont& base, double points)
{
    QFont font = base;
    font.setPointSizeF(points);
    return font;
}

} // namespace

FittingLabel::FittingLabel(QWidget* parent) : QLabel(parent)
{
    // A word is shown as it is, never read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QFont FittingLabel::shownFont() const
{
    return fit().font;
}

QString FittingLabel::shownText() const
{
    return fit().text;
}

const FittingLabel::Fit& FittingLabel::fit() const
{
    const QString source = text();
    const int width = contentsRect().width();
    if (width != m_fit.width || font() != m_fit.base || source != m_fit.source)
        m_fit = compute(source, width, font());
    return m_fit;
}

FittingLabel::Fit FittingLabel::compute(const QString& source, int width, const QFont& base)
{
    Fit fit{source, width, base, base, source};
    const double basePoints = base.pointSizeF();
    if (source.isEmpty() || width <= 0 || basePoints <= 0)
        return fit;

    // Hardly a character is narrower than a pixel at the floor size, so a head and a tail of
    // this many characters each are wider than the label: the middle of a longer text would
    // be cut away, and is never measured.
    const qsizetype keep = std::max<qsizetype>(1024, 4 * static_cast<qsizetype>(width));
    const bool cut = source.size() > 2 * keep;
    const QString sample = cut ? source.left(keep) + source.right(keep) : source;

    auto widthAt = [&sample, &base](double points) {
        return QFontMetricsF(atPoints(base, points)).horizontalAdvance(sample);
    };
    if (!cut) {
        const double full = widthAt(basePoints);
        if (full <= width)
            return fit;
        // Widths grow about in step with the size: start at the estimate, then step to the
        // largest size whose measured text fits. Hinting makes small sizes a little off the
        // step, so the floor is always measured before the text is cut.
        double points = std::clamp(std::floor(basePoints * width / full / StepPoints) * StepPoints,
                                   FloorPoints, std::max(FloorPoints, basePoints - StepPoints));
        if (widthAt(points) <= width) {
            while (points + StepPoints < basePoints && widthAt(points + StepPoints) <= width)
                points += StepPoints;
        } else {
            do
                points -= StepPoints;
            while (points >= FloorPoints && widthAt(points) > width);
        }
        if (points >= FloorPoints) {
            fit.font = atPoints(base, points);
            return fit;
        }
    }
    fit.font = atPoints(base, FloorPoints);
    const QFontMetricsF metrics(fit.font);
    fit.text = metrics.elidedText(sample, Qt::ElideMiddle, width);
    if (cut && fit.text == sample) {
        // Only characters without width could make the sample fit; the cut still shows.
        fit.text = source.left(keep / 2) + QChar(0x2026) + source.right(keep / 2);
        fit.text = metrics.elidedText(fit.text, Qt::ElideMiddle, width);
    }
    return fit;
}

QSize FittingLabel::sizeHint() const
{
    const Fit& f = fit();
    const QFontMetricsF metrics(f.font);
    const QMargins margins = contentsMargins();
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(f.text))),
                 static_cast<int>(std::ceil(QFontMetricsF(font()).height()))) +
           QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FittingLabel::minimumSizeHint() const
{
    return sizeHint();
}

void FittingLabel::paintEvent(QPaintEvent*)
{
    const Fit& f = fit();
    QPainter painter(this);
    painter.setFont(f.font);
    QRect area = contentsRect();
    // A shrunk text keeps the middle of the line the full-size text would stand on.
    if (alignment() & Qt::AlignTop) {
        const int lineHeight = QFontMetrics(font()).height();
        const int shrunkHeight = QFontMetrics(f.font).height();
        area.setTop(area.top() + (lineHeight - shrunkHeight) / 2);
    }
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), f.text, foregroundRole());
}

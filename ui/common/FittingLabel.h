#pragma once

#include <QFont>
#include <QLabel>

// A one-line label that keeps its whole text inside its width: the font shrinks step by step,
// down to a floor, and only a text still too wide at the floor is cut, in the middle, with an
// ellipsis. text() keeps the whole text; only the painting fits it. Long texts (a word of tens
// of thousands of letters) cost no more than short ones: only as much of the text is measured
// as could ever be shown.
class FittingLabel : public QLabel {
public:
    static constexpr double FloorPoints = 7.0;
    static constexpr double StepPoints = 0.25;

    explicit FittingLabel(QWidget* parent = nullptr);

    // What is painted for the present text, font and width.
    QFont shownFont() const;
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Fit {
        QString source;
        int width = -1;
        QFont base;
        QFont font;
        QString text;
    };
    const Fit& fit() const;
    static Fit compute(const QString& source, int width, const QFont& base);

    mutable Fit m_fit;
};

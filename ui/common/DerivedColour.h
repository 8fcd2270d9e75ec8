#pragma once

#include <QObject>
#include <QPalette>

#include <functional>

class QWidget;

// One colour role of a widget's palette, worked out from the palette the widget would inherit
// and worked out again whenever that changes (a new colour scheme of the application, or of a
// parent). A colour set once would stay behind when the desktop switches to a dark scheme.
class DerivedColour : public QObject {
public:
    // The colour for one group (active, inactive, disabled) of the inherited palette.
    using Rule = std::function<QColor(const QPalette& inherited, QPalette::ColorGroup group)>;

    // The widget owns what this attaches; the role is set at once.
    static void attach(QWidget* widget, QPalette::ColorRole role, Rule rule);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DerivedColour(QWidget* widget, QPalette::ColorRole role, Rule rule);
    void apply();

    QWidget* m_widget;
    QPalette::ColorRole m_role;
    Rule m_rule;
    bool m_applying = false;
};

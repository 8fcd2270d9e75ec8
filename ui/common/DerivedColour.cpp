/*
 * An event filter, parented to the widget it watches, recomputes one palette role when the palette
 * or the parent changes. It writes the palette back only if something differs, and a flag stops
 * the change it causes from starting another round.
 */
#include "DerivedColour.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

void DerivedColour::attach(QWidget* widget, QPalette::ColorRole role, Rule rule)
{
    auto* derived = new DerivedColour(widget, role, std::move(rule));
    widget->installEventFilter(derived);
    derived->apply();
}

DerivedColour::DerivedColour(QWidget* widget, QPalette::ColorRole role, Rule rule)
    : QObject(widget), m_widget(widget), m_role(role), m_rule(std::move(rule))
{
}

bool DerivedColour::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ParentChange:
        if (watched == m_widget)
            apply();
        break;
    default:
        break;
    }
    return false;
}

void DerivedColour::apply()
{
    // Setting the palette sends another PaletteChange; that one has nothing left to do.
    if (m_applying)
        return;
    m_applying = true;
    const QWidget* parent = m_widget->parentWidget();
    // Taken from the parent because the widget's own palette may already hold the derived colour,
    // which would feed the rule its earlier result.
    const QPalette inherited = parent ? parent->palette() : QApplication::palette(m_widget);
    QPalette own = m_widget->palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor colour = m_rule(inherited, group);
        if (own.color(group, m_role) != colour || !own.isBrushSet(group, m_role))
            own.setColor(group, m_role, colour);
    }
    // Palette equality ignores the resolve mask, so a colour that became explicit without changing
    // its value needs the second test.
    if (own != m_widget->palette() || own.resolveMask() != m_widget->palette().resolveMask())
        m_widget->setPalette(own);
    m_applying = false;
}

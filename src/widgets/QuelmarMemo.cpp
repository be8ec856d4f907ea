#include "QuelmarMemo.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace Quelmar {

namespace {

QColor Mixed(const QColor &from, const QColor &to, float share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

// The application's style draws a scroll bar's handle lighter than the bare
// track. When the page shows most of the text, the handle nearly fills the
// track and the short stretch of bare track left over reads as the handle, at
// the wrong end, moving against the drag. This draws the handle between the
// button colour and the text colour instead, so that it stands out from the
// track in a light palette and in a dark one.
class TScrollBarStyle : public QProxyStyle {
public:
    TScrollBarStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider withoutHandle = *bar;
        withoutHandle.subControls &= ~SC_ScrollBarSlider;
        QProxyStyle::drawComplexControl(control, &withoutHandle, painter, widget);

        const bool active = (bar->activeSubControls & SC_ScrollBarSlider)
            && (bar->state & (State_MouseOver | State_Sunken));
        const float share = !(bar->state & State_Enabled) ? 0.25f : active ? 0.6f
                                                                           : 0.45f;
        const QColor colour = Mixed(bar->palette.color(QPalette::Button),
                                    bar->palette.color(QPalette::ButtonText), share);
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const QRect handle = subControlRect(control, bar, SC_ScrollBarSlider, widget)
                                 .adjusted(horizontal ? 1 : 3, horizontal ? 3 : 1, horizontal ? -1 : -3,
                                           horizontal ? -3 : -1);
        if (handle.isEmpty())
            return;
        const qreal radius = qMin(handle.width(), handle.height()) / 2.0;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        painter->drawRoundedRect(QRectF(handle), radius, radius);
        painter->restore();
    }
};

} // namespace

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    // The inner margin lies outside the viewport, on the box itself: the box
    // fills it as the viewport fills the text's background.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    auto *style = new TScrollBarStyle;
    style->setParent(this);
    horizontalScrollBar()->setStyle(style);
    verticalScrollBar()->setStyle(style);
}

void TMemo::SetInnerMarginLeft(int margin)
{
    QMargins margins = viewportMargins();
    margins.setLeft(margin);
    setViewportMargins(margins);
}

} // namespace Quelmar

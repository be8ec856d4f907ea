#pragma once

#include "QuelmarUserAction.h"

#include <QAbstractButton>

namespace Quelmar {

// A toggle switch: a click flips it and its switch event runs once, when the
// button is released. Dragging the thumb and releasing it on the side where it
// started changes nothing.
class TSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit TSwitch(QWidget *parent = nullptr);

    TNotifyEvent OnSwitch;

    bool IsChecked() const { return isChecked(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static constexpr int kDragThreshold = 4;
    QPointF m_pressAt;
    bool m_dragging = false;
};

} // namespace Quelmar

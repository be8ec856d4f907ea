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

    // What assistive technologies call the switch in each position, such as
    // the mode it is in. Whatever sets the position, with its event or
    // without, the name follows it.
    void SetStateNames(const QString &off, const QString &on);
    QString StateName() const { return isChecked() ? m_onName : m_offName; }

    QSize sizeHint() const override;

protected:
    // The program's setter, and a click.
    void checkStateSet() override;
    void nextCheckState() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Tells assistive technologies of a new name.
    void tellName();

    static constexpr int kDragThreshold = 4;
    QPointF m_pressAt;
    bool m_dragging = false;
    QString m_offName;
    QString m_onName;
    QString m_toldName; // as assistive technologies last heard of it
};

} // namespace Quelmar

#pragma once

#include "QuelmarUserAction.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace Quelmar {

// What times the steps of a press held on a track bar's track: a QTimer in the
// program; a test puts in one on a clock of its own, as it sets the day.
class TStepTimer {
public:
    virtual ~TStepTimer() = default;
    // Runs Step once, ms milliseconds from now; a step already waiting is dropped.
    virtual void Start(int ms) = 0;
    virtual void Stop() = 0;
    std::function<void()> Step;
};

// A track bar with single-precision Min, Max and value and no step size: a
// drag leaves any fractional value. On a vertical bar Min is at the top, and
// the groove fills from the bottom end up to the thumb, so that it reads as an
// amount. It takes the keyboard focus by Tab only; a mouse press leaves the
// focus where it was. A focused bar moves by keys, each press a user's move: Up
// and Down by 1, Page Up and Page Down by 10, Home and End to the ends, toward
// the top (or the right) meaning up.
class TTrackBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(float value READ Value WRITE SetValue NOTIFY valueChanged)
    Q_PROPERTY(float min READ Min WRITE SetMin)
    Q_PROPERTY(float max READ Max WRITE SetMax)
    Q_PROPERTY(bool horizontal READ IsHorizontal WRITE SetHorizontal)

public:
    explicit TTrackBar(QWidget *parent = nullptr);

    // Runs, nested in the call that changed the value, for every real change.
    TNotifyEvent OnChange;

    float Value() const { return m_value; }
    float Min() const { return m_min; }
    float Max() const { return m_max; }
    Qt::Orientation Orientation() const { return m_orientation; }

    // The program's setter: clamps into [Min, Max] and raises the change event
    // when the stored value really changes. Errors of the handler pass through.
    void SetValue(float value);
    // The value of a stored estimate, taken over bit for bit (a zero keeps its
    // sign) and without a change event.
    void SetValueAtLoad(float value);
    // The value that the last real change replaced: in the change event, the
    // value before it.
    float PreviousValue() const { return m_previous; }
    void SetMin(float min);
    void SetMax(float max);
    void SetOrientation(Qt::Orientation orientation);
    bool IsHorizontal() const { return m_orientation == Qt::Horizontal; }
    void SetHorizontal(bool horizontal) { SetOrientation(horizontal ? Qt::Horizontal : Qt::Vertical); }

    // A user's move (mouse, keys or assistive technology): the same as
    // SetValue, but this is where an error of the handlers stops and is
    // reported. It first commits the edit that holds the focus (its exit runs
    // as part of the move); if that fails, the slider does not move.
    bool UserSetValue(float value);
    // A user's move by whole units toward the top of a vertical bar or the
    // right of a horizontal one; negative units go the other way. Where the
    // reading knows the quantity of each value, the step goes on, a unit at a
    // time, to the first value whose quantity lies beyond the one shown in the
    // step's direction, unless no value up to the end does.
    bool UserStep(double units);

    // What the bar stands for in the user's units, for assistive technologies.
    // The window that owns the mapping sets it; the quantity rises toward the
    // top of a vertical bar (Min) and the right of a horizontal one (Max).
    // Unset, the bar reads as its stored value.
    struct TReading {
        std::function<double()> quantity;      // what the user sees now
        std::function<double()> least;         // the quantity at the lower end
        std::function<double()> most;          // the quantity at the upper end
        std::function<float(double)> valueFor; // the value that stands for a quantity; unset: display only
        std::function<QString()> text;         // the quantity with its unit
        // The quantity that a value stands for, where the value alone decides
        // it; set, a step goes on until the quantity changes.
        std::function<double(float)> quantityAt;
    };
    TReading Reading;
    // What followed a move of this bar elsewhere in the window, such as the
    // end date that moved with the scope; empty when nothing did.
    std::function<QString()> Followed;
    bool IsDisplayOnly() const { return Reading.quantity && !Reading.valueFor; }
    double Quantity() const;
    double LeastQuantity() const;
    double MostQuantity() const;
    // A user's move to the value that stands for a quantity, kept within the
    // quantities at the ends.
    bool UserSetQuantity(double quantity);

    // Geometry shared by painting, the mouse and the tests: where the thumb's
    // centre stands for a value, and the value a pointer position stands for.
    static constexpr int kThumbLength = 12;
    double PositionOfValue(double value) const;
    double ValueAtPosition(double position) const;

    // Timing of the steps while the track beside the thumb is held.
    static constexpr int kFirstStepMs = 10;
    static constexpr int kSecondStepMs = 500;
    static constexpr int kRepeatStepMs = 20;
    // Replaces the timer of those steps; a press under way ends first.
    void SetStepTimer(std::unique_ptr<TStepTimer> timer);

    // A quiet mark beside the groove at a value, such as where a calibration
    // stood. Painting only: the value, the events and the hint stay as they are.
    void SetMark(std::optional<float> value);
    std::optional<float> Mark() const { return m_mark; }
    // What the mark stands for; assistive technologies read it as part of the
    // description while the mark shows.
    std::function<QString()> MarkText;
    // The mark's colour: the palette's mid colour, or where that hardly stands
    // out from the window, the colour halfway to the text.
    static QColor MarkColor(const QPalette &palette);

    // The pointer holds the thumb or the track beside it.
    bool IsPressed() const { return m_press != Press::None; }

    QSize sizeHint() const override;

    // The colour of the frame round a focused bar.
    static QColor FocusFrameColor(const QPalette &palette);

signals:
    void valueChanged(float value);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void announceMove();

    enum class Press {
        None,
        Thumb,
        Track
    };

    double trackLength() const;
    double along(const QPointF &point) const;
    bool pointerOnTrack(const QPointF &point) const;
    void stepTowardPointer();
    void stopPress();
    void paintMark(QPainter &painter, const QRectF &groove, double cross) const;
    bool userMove(const std::function<float()> &value);
    float stepTarget(double units) const;
    void announceValue();
    void paintFocusFrame(QPainter &painter) const;

    float m_min = 0.0f;
    float m_max = 100.0f;
    float m_value = 0.0f;
    float m_previous = 0.0f;
    std::optional<float> m_mark;
    Qt::Orientation m_orientation = Qt::Vertical;

    Press m_press = Press::None;
    double m_grabOffset = 0.0;
    QPointF m_pointer;
    bool m_jump = false;
    int m_stepsTaken = 0;
    std::unique_ptr<TStepTimer> m_stepTimer;
};

} // namespace Quelmar

#include "QuelmarDesktop.h"

#include "QuelmarAccessible.h"
#include "QuelmarBasicMainUn.h"
#include "QuelmarHelpUn.h"
#include "QuelmarScenariosUn.h"

#include <QApplication>
#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include <utility>

namespace Quelmar {

namespace {

// Shows a picture from the render made for the screen's scale (name.png,
// name@2x.png, name@3x.png), and the variant for a dark background while the
// palette is dark. Follows later changes of the palette and of the screen.
class TPicture : public QObject {
public:
    TPicture(QLabel *view, const QString &onLight, const QString &onDark)
        : QObject(view), m_view(view), m_onLight(onLight), m_onDark(onDark)
    {
        view->installEventFilter(this);
        show();
    }

    // The picture for a device pixel ratio other than the screen's; show()
    // takes the screen's again.
    void showFor(qreal ratio)
    {
        const bool dark = m_view->palette().color(m_view->backgroundRole()).lightnessF() < 0.5;
        const QString &base = dark ? m_onDark : m_onLight;
        const int render = ratio > 2 ? 3 : (ratio > 1 ? 2 : 1);
        const QString file = render == 1 ? base + QStringLiteral(".png")
                                         : base + QStringLiteral("@%1x.png").arg(render);
        QPixmap picture(file);
        // A scale between the renders gets the next larger one, smoothly reduced.
        const QSize pixels = QImageReader(base + QStringLiteral(".png")).size() * ratio;
        if (picture.size() != pixels)
            picture = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(ratio);
        m_view->setPixmap(picture);
    }

    void show() { showFor(m_view->devicePixelRatioF()); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal)
            show();
        return false;
    }

private:
    QLabel *m_view;
    QString m_onLight;
    QString m_onDark;
};

// The object name of the page that holds a window's controls where the window
// is smaller than its designed client area.
constexpr char kPage[] = "ClientAreaPage";

QWidget *Page(const QWidget &window)
{
    return window.findChild<QWidget *>(QLatin1String(kPage));
}

// The designed client area in a window too small for it: the window's
// controls move onto a page of that size, which scrolls.
class TScrolledClientArea : public QScrollArea {
public:
    explicit TScrolledClientArea(QWidget &window) : QScrollArea(&window)
    {
        setFrameShape(QFrame::NoFrame);
        // Tab goes from control to control as before, and the page scrolls to
        // the one it reaches.
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        auto *page = new QWidget;
        page->setObjectName(QLatin1String(kPage));
        page->setMinimumSize(window.size());
        setWidget(page);
        // In their drawing order: each goes on top of those moved before it.
        const QObjectList children = window.children();
        for (QObject *child : children) {
            auto *control = qobject_cast<QWidget *>(child);
            if (!control || control == this || control->isWindow())
                continue;
            const bool shown = !control->isHidden();
            control->setParent(page);
            control->setVisible(shown);
        }
        window.setMinimumSize(0, 0);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(this);
        show();
    }

    QSize Designed() const { return widget()->minimumSize(); }

    // The window's size in that room: the designed area with the scroll bars
    // that it then needs, no larger than the room.
    QSize SizeIn(const QSize &room) const
    {
        const QSize designed = Designed();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
        // A bar in one direction takes room from the other.
        bool down = designed.height() > room.height();
        bool across = designed.width() > room.width();
        down = down || (across && designed.height() + bar > room.height());
        across = across || (down && designed.width() + bar > room.width());
        return QSize(std::min(designed.width() + (down ? bar : 0), room.width()),
                     std::min(designed.height() + (across ? bar : 0), room.height()));
    }
};

// The window's frame, none where it is not known: Qt then gives no frame or,
// for a moment after the window was framed, one that does not hold the window.
QMargins FrameMargins(const QWidget &window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    if (!outer.contains(inner))
        return {};
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The window's frame as far as it is known: its own once the window manager
// has framed it, else that of another window of the program that is up, as
// the same window manager frames it.
QMargins ExpectedFrame(const QWidget &window)
{
    QMargins frame = FrameMargins(window);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto other = windows.cbegin(); frame.isNull() && other != windows.cend(); ++other) {
        if (*other != &window && (*other)->isVisible())
            frame = FrameMargins(**other);
    }
    return frame;
}

// Before any window of the program is framed: a frame as the style draws a
// window's title bar and border, a little more than most window managers'.
QMargins GuessedFrame(const QWidget &window)
{
    const QStyle *style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    return {border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + border, border, border};
}

// Centres the window in the work area with the frame known for it, first
// making it smaller where its designed client area does not fit with that
// frame, or with a guessed one while none is known.
void Fit(QWidget &window, const QMargins &known)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Qt rounds the frame to whole pixels of the scale: above 1, up to half
    // a pixel of it on each side is not counted.
    const int lost = screen->devicePixelRatio() > 1 ? 1 : 0;
    QMargins frame = known + QMargins(lost, lost, lost, lost);
    const QMargins sizingFrame = (known.isNull() ? GuessedFrame(window) : known) + QMargins(lost, lost, lost, lost);
    const QSize room = area.marginsRemoved(sizingFrame).size();
    auto *scrolled = window.findChild<TScrolledClientArea *>(QString(), Qt::FindDirectChildrenOnly);
    const QSize designed = scrolled ? scrolled->Designed() : window.size();
    QSize size = window.size();
    if (designed.width() > room.width() || designed.height() > room.height()) {
        if (!scrolled)
            scrolled = new TScrolledClientArea(window);
        size = scrolled->SizeIn(room);
        frame = sizingFrame;
    }
    QRect outer = QRect(QPoint(), size).marginsAdded(frame);
    outer.moveCenter(area.center());
    // The client area's place: a frame's place would depend on whether the
    // window system knows the frame yet.
    window.setGeometry(outer.marginsRemoved(frame));
}

// A window placed before its own frame was known: once the window manager
// has framed it and handed it the activation, it is placed again with that
// frame where it reaches beyond the work area or was made smaller with a
// frame of another window or a guessed one.
class TFrameCheck : public QObject {
public:
    explicit TFrameCheck(QWidget &window) : QObject(&window), m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            m_window.removeEventFilter(this);
            // Once the activation is handled.
            QMetaObject::invokeMethod(
                this, [this] { check(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void check()
    {
        const QMargins frame = FrameMargins(m_window);
        const QScreen *screen = m_window.screen();
        const bool outside = screen && !screen->availableGeometry().contains(m_window.geometry().marginsAdded(frame));
        const bool smaller = Page(m_window) != nullptr;
        if (!frame.isNull() && (outside || smaller))
            Fit(m_window, frame);
        deleteLater();
    }

    QWidget &m_window;
};

void ShowPictures(QLabel *icon, QLabel *logo)
{
    // The mark reads on any background; the logo's lettering needs a light variant.
    new TPicture(icon, QStringLiteral(":/icon"), QStringLiteral(":/icon"));
    new TPicture(logo, QStringLiteral(":/logo"), QStringLiteral(":/logo-light"));
    icon->setAccessibleName(QStringLiteral("Project triangle"));
    logo->setAccessibleName(QStringLiteral("Quelmar"));
}

void Name(const std::initializer_list<std::pair<QWidget *, QString>> &names)
{
    for (const auto &[control, name] : names)
        control->setAccessibleName(name);
}

// The label of a control that shares its own label with the same control of
// another parameter: the parameter's title in front.
QString Of(const QLabel *parameter, const QString &label)
{
    return parameter->text() + QLatin1Char(' ') + label;
}

} // namespace

QImage RenderWindow(const TQuelmarMainFm &window, const QSize &pixels)
{
    // A window that was never shown has no focus, selection, cursor or hover.
    TQuelmarMainFm shown;
    shown.Restore(window.Capture());
    const QWidget *page = Page(window);
    shown.resize(page ? page->size() : window.size());
    const qreal ratio = qreal(pixels.width()) / qreal(std::max(shown.width(), 1));
    for (QObject *object : shown.findChildren<QObject *>()) {
        if (auto *picture = dynamic_cast<TPicture *>(object))
            picture->showFor(ratio);
    }
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(shown.palette().color(QPalette::Window));
    {
        QPainter painter(&image);
        shown.render(&painter);
    }
    return image;
}

void PlaceOnScreen(QWidget &window)
{
    if (FrameMargins(window).isNull())
        new TFrameCheck(window);
    Fit(window, ExpectedFrame(window));
}

QWidget &ClientArea(QWidget &window)
{
    QWidget *page = Page(window);
    return page ? *page : window;
}

void FitForDesktop(TQuelmarMainFm &w)
{
    ExposeAsWindow(&w);
    // Each parameter's panel is a group named by its title; the panels of the
    // top bar only hold controls.
    ExposeAsGroup(w.TimePanel, w.TimeLb);
    ExposeAsGroup(w.ScopePanel, w.ScopeLb);
    ExposeAsGroup(w.QualityPanel, w.QualityLb);
    ExposeAsGroup(w.ResourcesPanel, w.ResourcesLb);
    ExposeAsGroup(w.BottomPanel, nullptr);
    w.BottomPanel->setAccessibleName(QStringLiteral("Workdays"));
    for (QWidget *panel : {w.TopPanel, w.SwitchPanel, w.ButtonPanel})
        ExposeAsGroup(panel, nullptr);

    // A label is related to the control it names.
    for (const auto &[label, control] : std::initializer_list<std::pair<QLabel *, QWidget *>>{
             {w.ProjectEndLb, w.ProjectEndDE},
             {w.EndOfScaleLb, w.EndOfScaleEd},
             {w.DurationLb, w.DurationEd},
             {w.ProjectStartLb, w.ProjectStartDE},
             {w.ScopePercentageLb, w.ScopePercentageEd},
             {w.QualityPercentageLb, w.QualityPercentageEd},
             {w.QualityQualityLb, w.QualityQualityEd},
             {w.ResourcesTotalLb, w.ResourcesTotalFTEEd},
             {w.FTELb, w.ResourcesTotalFTEEd},
             {w.TotalWorkdaysTextLb, w.TotalWorkdaysEd},
             {w.CalibrationLb, w.SimulationSw},
             {w.SimulationLb, w.SimulationSw},
         })
        label->setBuddy(control);

    // Results are read, not typed: read-only text, drawn as they are.
    for (QLineEdit *result : {w.DurationEd, w.EndOfScaleEd, w.ScopePercentageEd, w.QualityPercentageEd,
                              w.QualityQualityEd, w.ResourcesMiddleEd, w.ResourcesTotalFTEEd, w.TotalWorkdaysEd})
        ExposeAsResult(result);

    // Descriptions are left to Qt, which takes the hint: they follow the
    // sliders' hints when the mode changes. The information line keeps no
    // fixed name, so that each new text is reported as its name. Where one
    // text stands on several objects, the parameter's title tells them apart.
    Name({
        {w.TimeTb, Of(w.TimeLb, QStringLiteral("slider"))},
        {w.EndOfScaleEd, w.EndOfScaleLb->text()},
        {w.ProjectEndDE, w.ProjectEndLb->text()},
        {w.ProjectStartDE, w.ProjectStartLb->text()},
        {w.DurationEd, w.DurationLb->text()},
        {w.TimeLockCB, Of(w.TimeLb, w.TimeLockCB->text())},
        {w.ScopeTB, Of(w.ScopeLb, QStringLiteral("slider"))},
        {w.ScopePercentageLb, Of(w.ScopeLb, w.ScopePercentageLb->text())},
        {w.ScopePercentageEd, Of(w.ScopeLb, w.ScopePercentageLb->text())},
        {w.ScopeLockCB, Of(w.ScopeLb, w.ScopeLockCB->text())},
        {w.ScopeZeroPctLb, Of(w.ScopeLb, w.ScopeZeroPctLb->text())},
        {w.ScopeFiftyPctLb, Of(w.ScopeLb, w.ScopeFiftyPctLb->text())},
        {w.ScopeHundredPctLb, Of(w.ScopeLb, w.ScopeHundredPctLb->text())},
        {w.QualityTB, Of(w.QualityLb, QStringLiteral("slider"))},
        {w.QualityQualityLb, Of(w.QualityLb, QStringLiteral("rating"))},
        {w.QualityQualityEd, Of(w.QualityLb, QStringLiteral("rating"))},
        {w.QualityPercentageLb, Of(w.QualityLb, w.QualityPercentageLb->text())},
        {w.QualityPercentageEd, Of(w.QualityLb, w.QualityPercentageLb->text())},
        {w.QualityLockCB, Of(w.QualityLb, w.QualityLockCB->text())},
        {w.Quality0PctLb, Of(w.QualityLb, w.Quality0PctLb->text())},
        {w.Quality20PctLb, Of(w.QualityLb, w.Quality20PctLb->text())},
        {w.Quality40PctLb, Of(w.QualityLb, w.Quality40PctLb->text())},
        {w.Quality60PctLb, Of(w.QualityLb, w.Quality60PctLb->text())},
        {w.Quality80PctLb, Of(w.QualityLb, w.Quality80PctLb->text())},
        {w.Quality100PctLb, Of(w.QualityLb, w.Quality100PctLb->text())},
        {w.ResourcesTB, Of(w.ResourcesLb, QStringLiteral("slider"))},
        {w.ResourcesHighEd, Of(w.ResourcesLb, QStringLiteral("high (FTE)"))},
        {w.ResourcesMiddleEd, Of(w.ResourcesLb, QStringLiteral("middle (FTE)"))},
        {w.ResourcesLowEd, Of(w.ResourcesLb, QStringLiteral("low (FTE)"))},
        {w.ResourcesTotalLb, Of(w.ResourcesTotalLb, w.FTELb->text())},
        {w.ResourcesTotalFTEEd, Of(w.ResourcesTotalLb, w.FTELb->text())},
        {w.ResourcesLockCB, Of(w.ResourcesLb, w.ResourcesLockCB->text())},
        {w.HelpBtn, QStringLiteral("Help")},
        {w.TotalWorkdaysEd, QStringLiteral("Total workdays")},
        {w.TotalWorkdaysTB, QStringLiteral("Workdays scale")},
    });
    // The range edits have no label and no hint of their own.
    w.ResourcesHighEd->setAccessibleDescription(QStringLiteral("FTE at the top end of the resources slider"));
    w.ResourcesMiddleEd->setAccessibleDescription(QStringLiteral("FTE at the middle of the resources slider"));
    w.ResourcesLowEd->setAccessibleDescription(QStringLiteral("FTE at the bottom end of the resources slider"));

    // The switch says the mode it is in, however the mode was set.
    w.SimulationSw->SetStateNames(QStringLiteral("Mode: ") + w.CalibrationLb->text(),
                                  QStringLiteral("Mode: ") + w.SimulationLb->text());

    ExposeAsStatusLine(w.UserInfoLb);
    ShowPictures(w.ImageViewer2, w.ImageViewer1);
}

void FitForDesktop(TQuelmarHelpFm &w)
{
    ExposeAsWindow(&w);
    Name({
        {w.Memo1, QStringLiteral("Help text")},
        {w.VersionAndBuildMe, QStringLiteral("Version")},
    });
    ShowPictures(w.ImageViewer2, w.ImageViewer1);
}

void FitForDesktop(TQuelmarScenariosFm &w)
{
    ExposeAsWindow(&w);
    // The buttons are named by their texts; the table by its label.
    Name({{w.ComparisonTw, QStringLiteral("Comparison with the calibration")}});
}

} // namespace Quelmar

#include "QuelmarDesktop.h"

#include "QuelmarAccessible.h"
#include "QuelmarBasicMainUn.h"
#include "QuelmarHelpUn.h"

#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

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

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ScreenChangeInternal)
            show();
        return false;
    }

private:
    void show()
    {
        const bool dark = m_view->palette().color(m_view->backgroundRole()).lightnessF() < 0.5;
        const QString &base = dark ? m_onDark : m_onLight;
        const qreal ratio = m_view->devicePixelRatioF();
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

    QLabel *m_view;
    QString m_onLight;
    QString m_onDark;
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

    // The switch says the mode it is in.
    const auto nameMode = [&w] {
        const QLabel *mode = w.SimulationSw->IsChecked() ? w.SimulationLb : w.CalibrationLb;
        w.SimulationSw->setAccessibleName(QStringLiteral("Mode: ") + mode->text());
    };
    nameMode();
    QObject::connect(w.SimulationSw, &QAbstractButton::toggled, w.SimulationSw, nameMode);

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

} // namespace Quelmar

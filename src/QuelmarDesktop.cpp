#include "QuelmarDesktop.h"

#include "QuelmarAccessible.h"
#include "QuelmarBasicMainUn.h"
#include "QuelmarHelpUn.h"

#include <QEvent>
#include <QImageReader>
#include <QLabel>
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
    // Descriptions are left to Qt, which takes the hint: they follow the
    // sliders' hints when the mode changes. The information line keeps no
    // fixed name, so that each new text is reported as its name.
    Name({
        {w.TimeTb, w.TimeLb->text()},
        {w.EndOfScaleEd, w.EndOfScaleLb->text()},
        {w.ProjectEndDE, w.ProjectEndLb->text()},
        {w.ProjectStartDE, w.ProjectStartLb->text()},
        {w.DurationEd, w.DurationLb->text()},
        {w.TimeLockCB, Of(w.TimeLb, w.TimeLockCB->text())},
        {w.ScopeTB, w.ScopeLb->text()},
        {w.ScopePercentageEd, Of(w.ScopeLb, w.ScopePercentageLb->text())},
        {w.ScopeLockCB, Of(w.ScopeLb, w.ScopeLockCB->text())},
        {w.QualityTB, w.QualityLb->text()},
        {w.QualityQualityEd, w.QualityQualityLb->text()},
        {w.QualityPercentageEd, Of(w.QualityLb, w.QualityPercentageLb->text())},
        {w.QualityLockCB, Of(w.QualityLb, w.QualityLockCB->text())},
        {w.ResourcesTB, w.ResourcesLb->text()},
        {w.ResourcesHighEd, Of(w.ResourcesLb, QStringLiteral("high (FTE)"))},
        {w.ResourcesMiddleEd, Of(w.ResourcesLb, QStringLiteral("middle (FTE)"))},
        {w.ResourcesLowEd, Of(w.ResourcesLb, QStringLiteral("low (FTE)"))},
        {w.ResourcesTotalFTEEd, Of(w.ResourcesTotalLb, w.FTELb->text())},
        {w.ResourcesLockCB, Of(w.ResourcesLb, w.ResourcesLockCB->text())},
        {w.SimulationSw, w.SimulationLb->text()},
        {w.HelpBtn, QStringLiteral("Help")},
        {w.TotalWorkdaysEd, w.TotalWorkdaysTextLb->text()},
        {w.TotalWorkdaysTB, w.TotalWorkdaysTextLb->text()},
    });
    // The range edits have no label and no hint of their own.
    w.ResourcesHighEd->setAccessibleDescription(QStringLiteral("FTE at the top end of the resources slider"));
    w.ResourcesMiddleEd->setAccessibleDescription(QStringLiteral("FTE at the middle of the resources slider"));
    w.ResourcesLowEd->setAccessibleDescription(QStringLiteral("FTE at the bottom end of the resources slider"));
    ExposeAsStatusLine(w.UserInfoLb);
    ShowPictures(w.ImageViewer2, w.ImageViewer1);
}

void FitForDesktop(TQuelmarHelpFm &w)
{
    Name({
        {w.Memo1, w.windowTitle()},
        {w.VersionAndBuildMe, QStringLiteral("Version")},
    });
    ShowPictures(w.ImageViewer2, w.ImageViewer1);
}

} // namespace Quelmar

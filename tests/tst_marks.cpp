// The sliders read as amounts: the groove fills from the bottom end up to the
// thumb, and in simulation mode a mark beside it shows where the calibration
// stood, for the eye and, as part of the description, for a screen reader.
#include "QuelmarTestSupport.h"

#include <QAccessible>
#include <QPainter>
#include <QStyle>
#include <QtTest>

#include <optional>

using namespace QuelmarTest;
using Quelmar::TTrackBar;

namespace {

// The slider drawn as the screen shows it at a scale, over the window's colour.
QImage Drawn(TTrackBar *bar, qreal ratio)
{
    QImage image(bar->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(bar->palette().color(QPalette::Window));
    QPainter painter(&image);
    bar->render(&painter);
    return image;
}

// The device pixel rows of a column that hold the colour: first and last, or
// none.
std::optional<std::pair<int, int>> RowsOf(const QImage &image, int column, const QColor &colour)
{
    std::optional<std::pair<int, int>> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(column, y).rgb() != colour.rgb())
            continue;
        if (!rows)
            rows = std::pair(y, y);
        rows->second = y;
    }
    return rows;
}

// Where the mark's centre line stands, in device pixels from the top, found in
// the columns of both ticks; none when no tick is drawn.
std::optional<double> MarkRow(TTrackBar *bar, qreal ratio)
{
    const QImage image = Drawn(bar, ratio);
    const QColor colour = TTrackBar::MarkColor(bar->palette());
    const auto left = RowsOf(image, int(3 * ratio), colour);
    const auto right = RowsOf(image, int(15 * ratio), colour);
    if (!left || left != right)
        return std::nullopt;
    // Two pixels thick at scale 1, as many device rows as the scale gives.
    if (left->second - left->first + 1 != int(2 * ratio))
        return std::nullopt;
    return (left->first + left->second + 1) / 2.0;
}

// Where a value stands along a vertical bar, in device pixels from the top,
// worked out from the groove's ends as a bar of the same size paints them (Min
// at the top end, Max at the bottom end) rather than from the bar's own
// geometry, which the painting uses.
double RowOfValue(const TTrackBar *bar, qreal ratio, double value)
{
    TTrackBar probe;
    probe.SetOrientation(bar->Orientation());
    probe.SetMin(bar->Min());
    probe.SetMax(bar->Max());
    probe.setPalette(bar->palette());
    probe.resize(bar->size());
    probe.SetValue((bar->Min() + bar->Max()) / 2);
    const QImage image = Drawn(&probe, ratio);
    const int column = image.width() / 2;
    const QRgb window = bar->palette().color(QPalette::Window).rgb();
    int top = 0;
    while (top < image.height() && image.pixelColor(column, top).rgb() == window)
        ++top;
    int end = image.height();
    while (end > top && image.pixelColor(column, end - 1).rgb() == window)
        --end;
    return top + (end - top) * (value - bar->Min()) / (bar->Max() - bar->Min());
}

QString Description(QWidget *control)
{
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description);
}

using TSession = std::function<void(TProgram &)>;

} // namespace

Q_DECLARE_METATYPE(TSession)

class TestMarks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }

    void markStandsAtTheCalibratedValue_data();
    void markStandsAtTheCalibratedValue();
    void markKeepsTheCalibratedQuantityOnAMovedScale_data();
    void markKeepsTheCalibratedQuantityOnAMovedScale();
    void markIsPaintingOnly();
    void openedEstimateBringsItsMarks();
    void markStandsOutInLightAndDarkPalettes_data();
    void markStandsOutInLightAndDarkPalettes();
    void grooveFillsFromTheBottomUp_data();
    void grooveFillsFromTheBottomUp();
    void descriptionCarriesTheCalibratedValue_data();
    void descriptionCarriesTheCalibratedValue();
};

void TestMarks::markStandsAtTheCalibratedValue_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<float>("calibrated");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<qreal>("ratio");

    for (const qreal ratio : {1.0, 2.0}) {
        const QByteArray scale = ratio == 1.0 ? " at scale 1" : " at scale 2";
        QTest::newRow("time" + scale) << "Time" << 37.5f << "Scope" << ratio;
        QTest::newRow("scope" + scale) << "Scope" << 60.0f << "Time" << ratio;
        QTest::newRow("quality" + scale) << "Quality" << 70.3f << "Resources" << ratio;
        QTest::newRow("resources" + scale) << "Resources" << 33.4f << "Time" << ratio;
    }
}

// Calibrated at a value, then moved away in simulation: the mark stays level
// with the calibrated value, until the switch back takes it away.
void TestMarks::markStandsAtTheCalibratedValue()
{
    QFETCH(QString, slider);
    QFETCH(float, calibrated);
    QFETCH(QString, partner);
    QFETCH(qreal, ratio);

    TProgram p;
    auto *bar = p.find<TTrackBar>(slider + (slider == QLatin1String("Time") ? "Tb" : "TB"));
    p.move(bar, calibrated);
    QCOMPARE(MarkRow(bar, ratio), std::nullopt);

    // The thumb covers the mark while it stands there.
    p.simulate(p.find<Quelmar::TCheckBox>(slider + "LockCB"), p.find<Quelmar::TCheckBox>(partner + "LockCB"));
    QCOMPARE(bar->Mark(), std::optional(bar->Value()));

    const double expected = std::round(RowOfValue(bar, ratio, calibrated));
    p.move(bar, calibrated > 50 ? 10.0f : 90.0f);
    QCOMPARE(MarkRow(bar, ratio), std::optional(expected));

    // The focus frame goes round the bar, the mark stays inside it.
    bar->setFocus(Qt::TabFocusReason);
    QVERIFY(bar->hasFocus());
    const QImage focused = Drawn(bar, ratio);
    QCOMPARE(focused.pixelColor(0, focused.height() / 2).rgb(), TTrackBar::FocusFrameColor(bar->palette()).rgb());
    QCOMPARE(MarkRow(bar, ratio), std::optional(expected));
    p.main->ProjectStartDE->setFocus(Qt::TabFocusReason);

    TProgram::click(p.main->ResetBtn);
    p.move(bar, calibrated > 50 ? 15.0f : 85.0f);
    QCOMPARE(MarkRow(bar, ratio), std::optional(expected));

    p.flipSwitch();
    QCOMPARE(MarkRow(bar, ratio), std::nullopt);
    QCOMPARE(bar->Mark(), std::nullopt);
}

void TestMarks::markKeepsTheCalibratedQuantityOnAMovedScale_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<double>("expected");
    QTest::addColumn<TSession>("session");

    // Calibrated at the end of scale, 92 days after the start; a resources
    // jump pushes the end of scale out to 152 days after the start.
    QTest::newRow("time, end of scale pushed out") << "TimeTb" << 100.0 - 92.0 / 152.0 * 100.0
                                                   << TSession([](TProgram &p) {
                                                          p.simulate(p.main->TimeLockCB, p.main->ResourcesLockCB);
                                                          p.move(p.main->ResourcesTB, 30);
                                                      });
    // Calibrated at 20 FTE within 10 to 30; the time slider at the top needs
    // 6.0215 FTE, which widens the low end to it.
    QTest::newRow("resources, range widened") << "ResourcesTB" << 100.0 - (20.0 - 6.0215) / (30.0 - 6.0215) * 100.0
                                              << TSession([](TProgram &p) {
                                                     TProgram::typeAndTab(p.main->ResourcesLowEd, QStringLiteral("10"));
                                                     p.move(p.main->ResourcesTB, 50);
                                                     p.move(p.main->TimeTb, 70);
                                                     p.simulate(p.main->TimeLockCB, p.main->ResourcesLockCB);
                                                     p.move(p.main->TimeTb, 0);
                                                 });
}

void TestMarks::markKeepsTheCalibratedQuantityOnAMovedScale()
{
    QFETCH(QString, slider);
    QFETCH(double, expected);
    QFETCH(TSession, session);

    TProgram p;
    auto *bar = p.find<TTrackBar>(slider);
    session(p);
    QVERIFY(bar->Mark());
    QVERIFY2(std::abs(double(*bar->Mark()) - expected) < 0.01, qPrintable(QString::number(*bar->Mark())));
    QCOMPARE(MarkRow(bar, 1), std::optional(std::round(RowOfValue(bar, 1, expected))));

    // Reset brings the scale back, and the mark to where the thumb then stands.
    TProgram::click(p.main->ResetBtn);
    QCOMPARE(bar->Mark(), std::optional(bar->Value()));
}

// Showing, moving and hiding the mark changes no value, raises no event and
// leaves the hint and the accessible value alone.
void TestMarks::markIsPaintingOnly()
{
    TProgram p;
    p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
    TTrackBar *bar = p.main->ScopeTB;
    QAccessibleValueInterface *value = QAccessible::queryAccessibleInterface(bar)->valueInterface();
    const float before = bar->Value();
    const QString hint = bar->toolTip();
    const QVariant reading = value->currentValue();
    int changes = 0;
    const auto handler = bar->OnChange;
    bar->OnChange = [&](QObject *sender) {
        ++changes;
        handler(sender);
    };
    QSignalSpy signalled(bar, &TTrackBar::valueChanged);
    for (const std::optional<float> mark : {std::optional(20.0f), std::optional(80.5f), std::optional<float>()}) {
        bar->SetMark(mark);
        QCOMPARE(bar->Mark(), mark);
        QCOMPARE(bar->Value(), before);
        QCOMPARE(bar->toolTip(), hint);
        QCOMPARE(value->currentValue(), reading);
    }
    QCOMPARE(changes, 0);
    QCOMPARE(signalled.count(), 0);
    bar->OnChange = handler;
}

// An estimate read into a window marks its own calibration; one saved in
// calibration mode takes the marks away.
void TestMarks::openedEstimateBringsItsMarks()
{
    Quelmar::TEstimate simulating;
    Quelmar::TEstimate calibrating;
    {
        TProgram p;
        p.move(p.main->ScopeTB, 25);
        calibrating = p.main->Capture();
        p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
        p.move(p.main->ScopeTB, 5);
        simulating = p.main->Capture();
    }
    TProgram p;
    p.simulate(p.main->QualityLockCB, p.main->TimeLockCB);
    p.main->Restore(simulating);
    QCOMPARE(p.main->ScopeTB->Mark(), std::optional(25.0f));
    QCOMPARE(p.main->QualityTB->Mark(), std::optional(p.main->QualityTB->Value()));
    QVERIFY(Description(p.main->ScopeTB).endsWith(QLatin1String("calibrated at 75 %")));
    p.main->Restore(calibrating);
    for (TTrackBar *bar : {p.main->TimeTb, p.main->ScopeTB, p.main->QualityTB, p.main->ResourcesTB})
        QCOMPARE(bar->Mark(), std::nullopt);
}

void TestMarks::markStandsOutInLightAndDarkPalettes_data()
{
    QTest::addColumn<QPalette>("palette");

    QTest::newRow("the style's light palette") << QApplication::style()->standardPalette();
    // Qt's palette made from one dark colour: its mid colour is darker still
    // and hardly differs from the window.
    QTest::newRow("dark, made from one colour") << QPalette(QColor(0x35, 0x35, 0x35));
    QPalette dark = QApplication::style()->standardPalette();
    dark.setColor(QPalette::Window, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Mid, QColor(0x60, 0x60, 0x60));
    QTest::newRow("dark, with a mid colour of its own") << dark;
}

void TestMarks::markStandsOutInLightAndDarkPalettes()
{
    QFETCH(QPalette, palette);

    TProgram p;
    p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
    TTrackBar *bar = p.main->ScopeTB;
    bar->setPalette(palette);
    bar->SetMark(50); // away from the thumb at the top
    const QColor mark = TTrackBar::MarkColor(palette);
    const QColor window = palette.color(QPalette::Window);
    QVERIFY2(std::abs(mark.lightnessF() - window.lightnessF()) >= 0.2, qPrintable(mark.name() + " on " + window.name()));
    if (std::abs(palette.color(QPalette::Mid).lightnessF() - window.lightnessF()) >= 0.2)
        QCOMPARE(mark, palette.color(QPalette::Mid));
    for (const qreal ratio : {1.0, 2.0})
        QVERIFY(MarkRow(bar, ratio));
}

void TestMarks::grooveFillsFromTheBottomUp_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<float>("value");

    QTest::newRow("scope 40 %") << "ScopeTB" << 60.0f;
    QTest::newRow("scope 100 %") << "ScopeTB" << 0.0f;
    QTest::newRow("scope 0 %") << "ScopeTB" << 100.0f;
    QTest::newRow("quality 40 %") << "QualityTB" << 60.0f;
    QTest::newRow("time, a third of the scale") << "TimeTb" << 66.7f;
    QTest::newRow("resources 20.1 FTE") << "ResourcesTB" << 33.4f;
}

// The highlight runs from the bottom end of the groove up to the thumb, and
// none of it lies above the thumb.
void TestMarks::grooveFillsFromTheBottomUp()
{
    QFETCH(QString, slider);
    QFETCH(float, value);

    TProgram p;
    auto *bar = p.find<TTrackBar>(slider);
    p.move(bar, value);
    const QImage image = Drawn(bar, 1);
    const int column = bar->width() / 2;
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    const double thumb = RowOfValue(bar, 1, value);
    const int bottom = bar->height() - TTrackBar::kThumbLength / 2 - 2;
    const int top = TTrackBar::kThumbLength / 2 + 2;
    for (int y = top; y <= bottom; ++y) {
        const bool beside = std::abs(y + 0.5 - thumb) <= TTrackBar::kThumbLength / 2.0 + 1;
        if (beside)
            continue; // the thumb, and its rounded edge
        const bool filled = image.pixelColor(column, y).rgb() == highlight.rgb();
        QVERIFY2(filled == (y > thumb), qPrintable(QStringLiteral("row %1, thumb at %2").arg(y).arg(thumb)));
    }
}

void TestMarks::descriptionCarriesTheCalibratedValue_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("calibrated");

    // Time, Scope, Quality, Resources.
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                           << QStringList{"calibrated at 93 days, ends 6/1/2024", "calibrated at 100 %",
                                          "calibrated at 40 %", "calibrated at 30.0 FTE"};
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany)
                           << QStringList{"calibrated at 93 days, ends 01.06.2024", "calibrated at 100 %",
                                          "calibrated at 40 %", "calibrated at 30,0 FTE"};
}

// In simulation mode the description is the hint and the calibrated value; in
// calibration mode the hint alone. A simulated move leaves it as it was.
void TestMarks::descriptionCarriesTheCalibratedValue()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, calibrated);

    TProgram p(Day(2024, 3, 1), locale);
    const QList<TTrackBar *> sliders{p.main->TimeTb, p.main->ScopeTB, p.main->QualityTB, p.main->ResourcesTB};
    for (TTrackBar *bar : sliders)
        QCOMPARE(Description(bar), bar->toolTip());

    p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
    p.move(p.main->ScopeTB, 20);
    for (qsizetype i = 0; i < sliders.size(); ++i)
        QCOMPARE(Description(sliders[i]), sliders[i]->toolTip() + "; " + calibrated[i]);

    p.flipSwitch();
    for (TTrackBar *bar : sliders) {
        QCOMPARE(Description(bar), bar->toolTip());
        QVERIFY(!Description(bar).contains("calibrated"));
    }
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TestMarks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_marks.moc"

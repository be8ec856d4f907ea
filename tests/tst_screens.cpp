// The windows on the screen they open on: inside its work area at any size
// and scale, centred, at their designed size wherever that fits with the
// frame; where it does not, smaller, the designed client area scrolling
// inside with every control in its place, its drawing order and its Tab
// order, the keyboard's focus kept in view. The screen and the scale are the
// run's (tests/CMakeLists.txt); QUELMAR_SCROLLED names the windows that do
// not fit there.
#include "QuelmarDesktop.h"
#include "QuelmarReport.h"
#include "QuelmarTestSupport.h"

#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace QuelmarTest;

namespace {

bool ExpectScrolled(const QString &window)
{
    return qEnvironmentVariable("QUELMAR_SCROLLED").split(QLatin1Char(' ')).contains(window);
}

// The window as the user opens it: the main window as the program starts,
// the help window with "?".
QWidget *Open(TProgram &p, const QString &window)
{
    if (window == QLatin1String("main"))
        return p.main.get();
    TProgram::click(p.main->HelpBtn);
    if (!QTest::qWaitForWindowExposed(p.help.get()))
        qWarning("the help window was not shown");
    // What the window system does once the window is up comes next.
    QCoreApplication::processEvents();
    return p.help.get();
}

// A window of the same kind that was never shown: the designed one.
std::unique_ptr<QWidget> Designed(const QString &window)
{
    if (window == QLatin1String("main"))
        return std::make_unique<TQuelmarMainFm>();
    return std::make_unique<TQuelmarHelpFm>(QString());
}

// Each named control with its place in the designed client area.
QStringList Places(QWidget &window)
{
    QWidget &area = Quelmar::ClientArea(window);
    QStringList places;
    for (const QWidget *control : area.findChildren<QWidget *>()) {
        if (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect place(control->mapTo(&area, QPoint(0, 0)), control->size());
        places << QStringLiteral("%1 %2,%3 %4x%5")
                      .arg(control->objectName())
                      .arg(place.x())
                      .arg(place.y())
                      .arg(place.width())
                      .arg(place.height());
    }
    places.sort();
    return places;
}

// The controls of the client area in their drawing order, the lowest first.
QStringList DrawingOrder(QWidget &window)
{
    QStringList order;
    for (const QObject *child : Quelmar::ClientArea(window).children()) {
        if (child->isWidgetType())
            order << child->objectName();
    }
    return order;
}

// The named controls in the order of the focus chain.
QStringList TabOrder(QWidget &window)
{
    QStringList order;
    for (QWidget *w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))
            && w->objectName() != QLatin1String("ClientAreaPage"))
            order << w->objectName();
    }
    return order;
}

QScrollArea *Scroller(QWidget &window)
{
    return window.findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
}

// The part of a control that lies in the designed client area, where the
// window shows it: in the scrolling view's coordinates, or the window's.
QRect Shown(QWidget &window, const QSize &designed, const QWidget *control)
{
    QWidget &area = Quelmar::ClientArea(window);
    QWidget *view = Scroller(window) ? Scroller(window)->viewport() : &window;
    const QRect place = QRect(control->mapTo(&area, QPoint(0, 0)), control->size()) & QRect(QPoint(0, 0), designed);
    return place.translated(area.mapTo(view, QPoint(0, 0)));
}

} // namespace

class TestScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }

    void opensInsideTheWorkArea_data();
    void opensInsideTheWorkArea();
    void tabKeepsTheFocusInView();
    void helpShownAgainWhereItWas();
    void reportShowsTheWholeWindow();
};

void TestScreens::opensInsideTheWorkArea_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << QStringLiteral("main");
    QTest::newRow("help window") << QStringLiteral("help");
}

void TestScreens::opensInsideTheWorkArea()
{
    QFETCH(QString, window);
    TProgram p;
    const std::unique_ptr<QWidget> designed = Designed(window);
    QWidget &w = *Open(p, window);
    const QRect area = w.screen()->availableGeometry();
    QTRY_VERIFY2(area.contains(w.frameGeometry()), qPrintable(QStringLiteral("%1 %2,%3 %4x%5 on %6x%7").arg(window).arg(w.frameGeometry().x()).arg(w.frameGeometry().y()).arg(w.frameGeometry().width()).arg(w.frameGeometry().height()).arg(area.width()).arg(area.height())));
    // Centred, to the pixel that halving leaves.
    const QPoint off = w.frameGeometry().center() - area.center();
    QVERIFY2(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));

    // Every control where it was designed, drawn and reached in the same order.
    QCOMPARE(Places(w), Places(*designed));
    QCOMPARE(DrawingOrder(w), DrawingOrder(*designed));
    QCOMPARE(TabOrder(w), TabOrder(*designed));

    const bool scrolled = &Quelmar::ClientArea(w) != &w;
    QCOMPARE(scrolled, ExpectScrolled(window));
    if (!scrolled) {
        QCOMPARE(w.size(), designed->size());
        QVERIFY(!Scroller(w));
        return;
    }
    // Smaller than designed, and the scroll bars reach every corner of the
    // designed client area.
    QWidget &page = Quelmar::ClientArea(w);
    QCOMPARE(page.minimumSize(), designed->size());
    QVERIFY(w.width() < designed->width() || w.height() < designed->height());
    QScrollArea *scroller = Scroller(w);
    QVERIFY(scroller);
    QCOMPARE(scroller->geometry(), w.rect());
    const QRect view = scroller->viewport()->rect();
    for (const bool toEnd : {false, true}) {
        for (QScrollBar *bar : {scroller->horizontalScrollBar(), scroller->verticalScrollBar()})
            bar->setValue(toEnd ? bar->maximum() : bar->minimum());
        const QPoint corner = toEnd ? QPoint(designed->width() - 1, designed->height() - 1) : QPoint(0, 0);
        QVERIFY2(view.contains(page.mapTo(scroller->viewport(), corner)), toEnd ? "bottom right" : "top left");
    }
    // A scroll bar only where the window is smaller than the area.
    QCOMPARE(scroller->horizontalScrollBar()->maximum() > 0, view.width() < designed->width());
    QCOMPARE(scroller->verticalScrollBar()->maximum() > 0, view.height() < designed->height());

    // Made larger by the user, the window has room for the whole area; the
    // help text stays on its bottom edge.
    w.resize(designed->size() + QSize(60, 40));
    QTRY_COMPARE(page.size(), designed->size() + QSize(60, 40));
    QCOMPARE(scroller->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(scroller->verticalScrollBar()->maximum(), 0);
    if (window == QLatin1String("help"))
        QCOMPARE(p.help->Memo1->geometry(), QRect(0, page.height() - 712, page.width(), 712));
}

// Going through every control with Tab, the one with the focus is in view.
void TestScreens::tabKeepsTheFocusInView()
{
    TProgram p;
    QWidget &w = *p.main;
    QTRY_VERIFY(p.main->ProjectStartDE->hasFocus());
    QStringList visited;
    for (int i = 0; i < 14; ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        visited << focus->objectName();
        const QRect view = Scroller(w) ? Scroller(w)->viewport()->rect() : w.rect();
        const QRect place = Shown(w, QSize(815, 600), focus);
        QVERIFY2(view.contains(place), qPrintable(focus->objectName()));
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QVERIFY2(visited.contains(QStringLiteral("QualityTB")), qPrintable(visited.join(QLatin1Char(' '))));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestScreens::helpShownAgainWhereItWas()
{
    TProgram p;
    QWidget &help = *Open(p, QStringLiteral("help"));
    const QRect area = help.screen()->availableGeometry();
    QTRY_VERIFY(area.contains(help.frameGeometry()));
    help.move(help.pos() + QPoint(-7, 5));
    const QRect place = help.geometry();
    help.close();
    TProgram::click(p.main->HelpBtn);
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QCOMPARE(help.geometry(), place);
}

// The report's picture shows the designed client area, however small the
// window is.
void TestScreens::reportShowsTheWholeWindow()
{
    TProgram p;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QString reason;
    QVERIFY2(Quelmar::WriteReportPdf(*p.main, pdf, {}, QDateTime(QDate(2024, 3, 1), QTime(9, 0)), &reason),
             qPrintable(reason));
    QProcess pdfimages;
    pdfimages.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QVERIFY2(pdfimages.waitForFinished(60000) && pdfimages.exitCode() == 0, "pdfimages (poppler-utils) failed");
    // "page num type width height ..."
    const QStringList picture = QString::fromUtf8(pdfimages.readAllStandardOutput()).split(QLatin1Char('\n')).value(2).simplified().split(QLatin1Char(' '));
    const double width = picture.value(3).toDouble();
    const double height = picture.value(4).toDouble();
    QVERIFY2(width > 815, qPrintable(picture.join(QLatin1Char(' '))));
    QVERIFY2(std::abs(height - width * 600 / 815) <= 1.0, qPrintable(picture.join(QLatin1Char(' '))));
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"

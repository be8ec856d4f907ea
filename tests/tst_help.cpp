// The help window as the user sees and handles it: the text box's inner margin
// on the left, its horizontal scroll bar and Escape.
#include "QuelmarTestSupport.h"

#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

using namespace QuelmarTest;

namespace {

const int kLongLine = 2; // a help text line wider than the text box

// How far a colour stands from another in brightness.
int Contrast(const QColor &a, const QColor &b)
{
    return std::abs(qGray(a.rgb()) - qGray(b.rgb()));
}

// The stretch of the scroll bar's track that stands out from the text box's
// background, where a user sees the handle, in the bar's coordinates: the
// track lies between the two square arrow buttons, and a pixel belongs to the
// handle when it stands out more than half way between the least and the most
// contrasting ones.
struct TSeenHandle {
    int start = -1;
    int length = 0;
    int trackStart = 0;
    int trackLength = 0;
};

TSeenHandle SeenHandle(QScrollBar *bar, const QColor &background)
{
    const QImage image = bar->grab().toImage();
    const int y = image.height() / 2;
    const int trackStart = image.height();
    QList<int> contrast;
    for (int x = trackStart; x < image.width() - image.height(); ++x)
        contrast.append(Contrast(image.pixelColor(x, y), background));
    const auto [least, most] = std::minmax_element(contrast.cbegin(), contrast.cend());
    const int threshold = (*least + *most) / 2;
    int first = -1;
    int last = -1;
    for (int i = 0; i < contrast.size(); ++i) {
        if (contrast.at(i) > threshold) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    const qreal ratio = image.devicePixelRatio();
    TSeenHandle seen;
    seen.trackStart = qRound(trackStart / ratio);
    seen.trackLength = qRound(contrast.size() / ratio);
    if (first >= 0) {
        seen.start = qRound((trackStart + first) / ratio);
        seen.length = qRound((last + 1 - first) / ratio);
    }
    return seen;
}

// The column of a line that stands at x in the visible text.
int ColumnAt(QPlainTextEdit *memo, int line, int x)
{
    const QTextBlock block = memo->document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    const int y = memo->cursorRect(cursor).center().y();
    return memo->cursorForPosition(QPoint(x, y)).positionInBlock();
}

// Counts the close events that a window gets, as from its close box.
class TCloseCounter : public QObject {
public:
    int closes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        closes += event->type() == QEvent::Close ? 1 : 0;
        return false;
    }
};

QPalette DarkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(45, 45, 48));
    palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
    palette.setColor(QPalette::Base, QColor(28, 28, 30));
    palette.setColor(QPalette::Text, QColor(230, 230, 230));
    palette.setColor(QPalette::Button, QColor(53, 53, 56));
    palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    return palette;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }

    void marginIsPaintedAsTheText_data();
    void marginIsPaintedAsTheText();
    void scrollBarAndTextMoveTogether_data();
    void scrollBarAndTextMoveTogether();
    void escapeHidesAsTheCloseBox_data();
    void escapeHidesAsTheCloseBox();
};

void TestHelp::marginIsPaintedAsTheText_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("scrolled");
    QTest::newRow("light palette, as opened") << false << false;
    QTest::newRow("light palette, scrolled to the line ends") << false << true;
    QTest::newRow("dark palette, as opened") << true << false;
    QTest::newRow("dark palette, scrolled to the line ends") << true << true;
}

void TestHelp::marginIsPaintedAsTheText()
{
    QFETCH(bool, dark);
    QFETCH(bool, scrolled);
    TProgram program;
    TQuelmarHelpFm &help = *program.help;
    if (dark)
        help.setPalette(DarkPalette());
    TProgram::click(program.main->HelpBtn);
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QPlainTextEdit *memo = help.Memo1;
    if (scrolled)
        memo->horizontalScrollBar()->setValue(memo->horizontalScrollBar()->maximum());

    // The margin is the 10 pixels of the text box left of the visible text;
    // behind the box lies the window's own background.
    const QColor text = memo->palette().color(QPalette::Base);
    const QColor behind = help.palette().color(QPalette::Window);
    QVERIFY(text != behind);
    const QRect visibleText = memo->viewport()->geometry().translated(memo->pos());
    const QRect strip(visibleText.left() - 10, visibleText.top(), 10, visibleText.height());
    QVERIFY(memo->geometry().contains(strip));

    const QImage image = help.grab().toImage();
    const int ratio = qRound(image.devicePixelRatio());
    for (int y = strip.top() * ratio; y < (strip.bottom() + 1) * ratio; ++y) {
        for (int x = strip.left() * ratio; x < (strip.right() + 1) * ratio; ++x) {
            if (image.pixelColor(x, y) != text)
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 of the margin is %3, not the text's background %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(image.pixelColor(x, y).name(), text.name())));
        }
    }
}

void TestHelp::scrollBarAndTextMoveTogether_data()
{
    QTest::addColumn<QString>("move");
    QTest::newRow("drag the handle to the right") << "drag";
    QTest::newRow("click the track right of the handle") << "track";
    QTest::newRow("click the right arrow") << "arrow";
}

void TestHelp::scrollBarAndTextMoveTogether()
{
    QFETCH(QString, move);
    TProgram program;
    TQuelmarHelpFm &help = *program.help;
    TProgram::click(program.main->HelpBtn);
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QPlainTextEdit *memo = help.Memo1;
    QScrollBar *bar = memo->horizontalScrollBar();
    const QColor background = memo->palette().color(QPalette::Base);
    QVERIFY(bar->isVisible());
    QVERIFY(bar->maximum() > 0);

    // As opened: the handle at the left end and the lines' starts in view.
    QCOMPARE(bar->value(), bar->minimum());
    QCOMPARE(ColumnAt(memo, kLongLine, 0), 0);
    const TSeenHandle opened = SeenHandle(bar, background);
    QVERIFY2(std::abs(opened.start - opened.trackStart) <= 2,
             qPrintable(QStringLiteral("the handle is seen at %1, the track starts at %2").arg(opened.start).arg(opened.trackStart)));
    QVERIFY(opened.length < opened.trackLength);

    const int y = bar->height() / 2;
    if (move == QLatin1String("drag")) {
        const QPoint from(opened.start + opened.length / 2, y);
        const QPoint to = from + QPoint(40, 0);
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        QTest::mouseMove(bar, from + QPoint(20, 0));
        QTest::mouseMove(bar, to);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    } else if (move == QLatin1String("track")) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(opened.trackStart + opened.trackLength - 3, y));
    } else {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - bar->height() / 2, y));
    }

    // Moved to the right: later columns in view, and the handle seen where
    // the value puts it.
    QVERIFY(bar->value() > bar->minimum());
    const int firstColumn = ColumnAt(memo, kLongLine, 0);
    QVERIFY2(firstColumn > 0, qPrintable(QString::number(firstColumn)));
    const TSeenHandle moved = SeenHandle(bar, background);
    const double share = double(bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum());
    const double expectedStart = opened.start + share * (moved.trackLength - moved.length);
    QVERIFY2(std::abs(moved.start - expectedStart) <= 2,
             qPrintable(QStringLiteral("value %1 of %2: the handle is seen at %3, expected at %4")
                            .arg(bar->value())
                            .arg(bar->maximum())
                            .arg(moved.start)
                            .arg(expectedStart)));
    QVERIFY(std::abs(moved.length - opened.length) <= 2);
    if (bar->value() == bar->maximum()) {
        const int lineLength = memo->document()->findBlockByNumber(kLongLine).length() - 1;
        QCOMPARE(ColumnAt(memo, kLongLine, memo->viewport()->width() - 1), lineLength);
    }
}

void TestHelp::escapeHidesAsTheCloseBox_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("in the help text") << "Memo1";
    QTest::newRow("in the version") << "VersionAndBuildMe";
}

void TestHelp::escapeHidesAsTheCloseBox()
{
    QFETCH(QString, focus);
    TProgram program;
    QPointer<TQuelmarHelpFm> help = program.help.get();
    TProgram::click(program.main->HelpBtn);
    QVERIFY(QTest::qWaitForWindowActive(help));
    auto *memo = help->findChild<QPlainTextEdit *>(focus);
    TProgram::click(memo);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(memo));
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, QStringLiteral(" my note"));
    const QString typed = memo->toPlainText();
    help->move(help->pos() + QPoint(30, 20));
    const QPoint place = help->pos();

    TCloseCounter counter;
    help->installEventFilter(&counter);
    QTest::keyClick(memo, Qt::Key_Escape);
    QVERIFY(help);
    QCOMPARE(counter.closes, 1);
    QVERIFY(help->isHidden());
    QVERIFY(program.main->isVisible());

    TProgram::click(program.main->HelpBtn);
    QVERIFY(QTest::qWaitForWindowActive(help));
    QCOMPARE(help->pos(), place);
    QCOMPARE(memo->toPlainText(), typed);
    QCOMPARE(help->Memo1->document()->blockCount(), 43);
    int helpWindows = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        helpWindows += qobject_cast<TQuelmarHelpFm *>(w) ? 1 : 0;
    QCOMPARE(helpWindows, 1);
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"

// The report's page as it comes out: printed, with the margins of the
// exported PDF, its words and its picture where the PDF has them; the picture
// of the window without the focus, a selection or the text cursor, the live
// window's focus and selection left as they were.
#include "QuelmarReport.h"
#include "QuelmarTestSupport.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace QuelmarTest;

namespace {

const QDateTime kExportedAt(QDate(2024, 3, 1), QTime(14, 35));
constexpr double kPointsPerMm = 72 / 25.4;
constexpr int kRenderDpi = 100;

// A tool of poppler-utils; its standard output.
QString Poppler(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        qFatal("%s not found: install poppler-utils (sh scripts/install-deps.sh)", qPrintable(tool));
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(tool), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct TWord {
    QString text;
    QRectF box; // in points from the page's top left corner
};

QList<TWord> Words(const QString &pdf)
{
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<TWord> words;
    const QString xhtml = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (const QRegularExpressionMatch &m : word.globalMatch(xhtml)) {
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// The page rendered in grey.
QImage Page(const QString &pdf, const QString &prefix)
{
    Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kRenderDpi), QStringLiteral("-gray"), QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".pgm"));
}

// The distances in millimetres from the page's left, top, right and bottom
// edges to what is drawn on it: text, rules and the picture.
QList<double> InkMargins(const QImage &page)
{
    int left = page.width();
    int top = page.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) < 240) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    const double mm = 25.4 / kRenderDpi;
    return {left * mm, top * mm, (page.width() - 1 - right) * mm, (page.height() - 1 - bottom) * mm};
}

// Pixels in the colour of the palette's highlight, as a selection or the
// focus frame draws it: its hue, about as strong.
int HighlightPixels(const QImage &image, const QRect &area, const QColor &highlight)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int hue = std::abs(c.hslHue() - highlight.hslHue());
            if (c.hslSaturationF() > highlight.hslSaturationF() / 2 && std::min(hue, 360 - hue) <= 25)
                ++count;
        }
    }
    return count;
}

int DarkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    }
    return count;
}

// The focus and the selection of an edit, as the user sees and uses them.
struct TFocus {
    QWidget *focus;
    QString selected;
    int selectionStart;
    int cursor;
    bool operator==(const TFocus &) const = default;
};

TFocus FocusOf(QLineEdit *edit)
{
    return {QApplication::focusWidget(), edit->selectedText(), edit->selectionStart(), edit->cursorPosition()};
}

} // namespace

using TSetUp = std::function<QLineEdit *(TQuelmarMainFm &)>;
Q_DECLARE_METATYPE(TSetUp)

class TestReportPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }

    void printedWithTheExportsMargins();
    void pictureWithoutFocusOrSelection_data();
    void pictureWithoutFocusOrSelection();

private:
    QTemporaryDir m_dir;
};

// A printer on Letter paper, the page that the export makes in this locale:
// every word and the picture where the PDF has them, within a millimetre.
void TestReportPage::printedWithTheExportsMargins()
{
    TProgram p;
    p.simulate(p.main->ScopeLockCB, p.main->TimeLockCB);
    p.move(p.main->ScopeTB, 20);
    const QString exported = m_dir.filePath(QStringLiteral("exported.pdf"));
    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    QString reason;
    QVERIFY2(Quelmar::WriteReportPdf(*p.main, exported, {}, kExportedAt, &reason), qPrintable(reason));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QVERIFY2(Quelmar::PrintReportOn(printer, *p.main, {}, kExportedAt, &reason), qPrintable(reason));
    for (const QString &pdf : {exported, printed})
        QVERIFY(Poppler(QStringLiteral("pdfinfo"), {pdf}).contains(QLatin1String("612 x 792 pts (letter)")));

    const QList<TWord> words = Words(exported);
    const QList<TWord> printedWords = Words(printed);
    QVERIFY(words.size() > 50);
    QCOMPARE(printedWords.size(), words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        QCOMPARE(printedWords[i].text, words[i].text);
        const QPointF off = printedWords[i].box.topLeft() - words[i].box.topLeft();
        QVERIFY2(std::abs(off.x()) <= kPointsPerMm && std::abs(off.y()) <= kPointsPerMm,
                 qPrintable(QStringLiteral("%1 moved by %2, %3 pt").arg(words[i].text).arg(off.x()).arg(off.y())));
    }

    const QList<double> margins = InkMargins(Page(exported, m_dir.filePath(QStringLiteral("exported"))));
    const QList<double> printedMargins = InkMargins(Page(printed, m_dir.filePath(QStringLiteral("printed"))));
    // Left and right the table's rules reach the margins; at the bottom the
    // picture's caption stands above it.
    QVERIFY2(std::abs(margins[0] - 15) <= 1 && std::abs(margins[2] - 15) <= 1,
             qPrintable(QStringLiteral("%1 mm left, %2 mm right").arg(margins[0]).arg(margins[2])));
    for (int side = 0; side < 4; ++side) {
        QVERIFY2(std::abs(printedMargins[side] - margins[side]) <= 1,
                 qPrintable(QStringLiteral("side %1: printed %2 mm, exported %3 mm").arg(side).arg(printedMargins[side]).arg(margins[side])));
    }
}

void TestReportPage::pictureWithoutFocusOrSelection_data()
{
    QTest::addColumn<TSetUp>("setUp");
    QTest::newRow("project start, a section selected") << TSetUp([](TQuelmarMainFm &w) {
        // As the program starts: the activation puts the focus there.
        return w.ProjectStartDE->findChild<QLineEdit *>();
    });
    QTest::newRow("resources high, its text selected") << TSetUp([](TQuelmarMainFm &w) {
        TProgram::click(w.ResourcesHighEd);
        w.ResourcesHighEd->selectAll();
        return static_cast<QLineEdit *>(w.ResourcesHighEd);
    });
    QTest::newRow("resources low, the text cursor in it") << TSetUp([](TQuelmarMainFm &w) {
        TProgram::click(w.ResourcesLowEd);
        w.ResourcesLowEd->setCursorPosition(1);
        return static_cast<QLineEdit *>(w.ResourcesLowEd);
    });
}

// The live window shows the focus in the control's place; the report's
// picture shows the control without it, and the window keeps it as it was.
void TestReportPage::pictureWithoutFocusOrSelection()
{
    QFETCH(TSetUp, setUp);
    TProgram p;
    TQuelmarMainFm &w = *p.main;
    QLineEdit *edit = setUp(w);
    QWidget *control = edit->parentWidget() == w.ProjectStartDE ? static_cast<QWidget *>(w.ProjectStartDE) : edit;
    QTRY_VERIFY(control->hasFocus());
    const TFocus before = FocusOf(edit);
    const QColor highlight = w.palette().color(QPalette::Active, QPalette::Highlight);
    const QRect place(control->mapTo(&w, QPoint(0, 0)), control->size());
    const QImage live = w.grab().toImage();
    const int ratio = qRound(live.devicePixelRatio());
    const QRect livePlace(place.topLeft() * ratio, place.size() * ratio);
    QVERIFY2(HighlightPixels(live, livePlace, highlight) > 20, "the live window shows no focus there");

    const QString pdf = m_dir.filePath(QStringLiteral("focus.pdf"));
    QString reason;
    QVERIFY2(Quelmar::WriteReportPdf(w, pdf, {}, kExportedAt, &reason), qPrintable(reason));
    QCOMPARE(FocusOf(edit), before);
    QVERIFY(control->hasFocus());
    QVERIFY(w.isActiveWindow());

    const QString prefix = m_dir.filePath(QStringLiteral("focus"));
    Poppler(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, prefix});
    const QImage picture(prefix + QStringLiteral("-000.png"));
    QVERIFY(!picture.isNull());
    const double scale = double(picture.width()) / w.width();
    const QRect shown = QRectF(QPointF(place.topLeft()) * scale, QSizeF(place.size()) * scale).toAlignedRect() & picture.rect();
    QVERIFY2(DarkPixels(picture, shown) > 50, "the control's text is not in the picture");
    QCOMPARE(HighlightPixels(picture, shown, highlight), 0);
}

QTEST_MAIN(TestReportPage)
#include "tst_reportpage.moc"

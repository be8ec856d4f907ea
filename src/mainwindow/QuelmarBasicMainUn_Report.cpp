// The report's items in the file menu. The report itself is made only when
// the user asks for it.
#include "QuelmarBasicMainUn.h"

#include "QuelmarDocument.h"
#include "QuelmarReport.h"
#include "QuelmarUserAction.h"

#include <QAction>

using namespace Quelmar;

void TQuelmarMainFm::AddReportItems()
{
    const auto item = [this](const QString &text, const QKeySequence &key, void (*make)(TQuelmarMainFm &, const QString &)) {
        auto *action = new QAction(text, this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        // A range typed but not yet checked is taken first, as leaving its
        // edit would; a refused one is not reported.
        connect(action, &QAction::triggered, this, [this, make] {
            if (CheckTypedRange())
                RunUserAction([&] { make(*this, Document().FilePath()); });
        });
        return action;
    };
    Document().AddMenuItems({item(QStringLiteral("&Export Report\u2026"), QKeySequence(Qt::CTRL | Qt::Key_E), &ExportReport),
                             item(QStringLiteral("&Print\u2026"), QKeySequence(QKeySequence::Print), &PrintReport)});
}

#pragma once

#include <QPlainTextEdit>

namespace Quelmar {

// A multi-line text box: the user selects, scrolls and edits its text. An inner
// margin on the left keeps the text off the box's edge; the box paints it in
// the text's background and the text never scrolls into it. The handles of its
// scroll bars stand out from their tracks.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(int innerMarginLeft READ InnerMarginLeft WRITE SetInnerMarginLeft)

public:
    explicit TMemo(QWidget *parent = nullptr);

    int InnerMarginLeft() const { return viewportMargins().left(); }
    void SetInnerMarginLeft(int margin);
};

} // namespace Quelmar

#pragma once
#include <QPlainTextEdit>
#include <QSignalBlocker>

// A memo that takes at most maxLength characters: what goes beyond (typed or pasted) is cut off.
inline void LimitTextLength(QPlainTextEdit* memo, int maxLength)
{
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
        const QString text = memo->toPlainText();
        if (text.size() <= maxLength)
            return;
        const QSignalBlocker block(memo);
        memo->setPlainText(text.left(maxLength));
        memo->moveCursor(QTextCursor::End);
    });
}

/*
 * A pocket calculator and the popup that puts its result into a money edit. The engine holds the
 * number being typed as text, a running total and the pending operator; an operator key first
 * applies the pending one to the total, then waits itself. Buttons and keyboard meet in Press,
 * which feeds the engine, shows its display and, on "=", writes to the edit. The engine's text
 * uses '.' whatever the locale.
 */
#include "CalcPad.h"

#include "MoneyEdit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <cmath>

void TCalcEngine::Key(QChar key)
{
    if (key == QLatin1Char('C')) {
        *this = TCalcEngine();
        return;
    }
    // After an error only a digit or the point starts afresh; operators, backspace and sign change
    // are ignored, and 'C' was handled above.
    if (error_) {
        if (!key.isDigit() && key != QLatin1Char('.'))
            return;
        *this = TCalcEngine();
    }
    if (key.isDigit() || key == QLatin1Char('.')) {
        if (fresh_) {
            entry_ = QStringLiteral("0");
            fresh_ = false;
        }
        if (key == QLatin1Char('.')) {
            if (!entry_.contains(QLatin1Char('.')))
                entry_ += key;
        } else if (entry_ == QLatin1String("0")) {
            entry_ = key;
        } else if (entry_ == QLatin1String("-0")) {
            entry_ = QStringLiteral("-") + key;
        } else if (entry_.size() < 15) {
            // The limit of 15 characters counts the sign and the point too; further digits are
            // dropped.
            entry_ += key;
        }
    } else if (key == QLatin1Char('\b')) {
        if (!fresh_) {
            entry_.chop(1);
            if (entry_.isEmpty() || entry_ == QLatin1String("-"))
                entry_ = QStringLiteral("0");
        }
    } else if (key == QLatin1Char('n')) {
        if (fresh_ && !op_.isNull()) { // the sign of the number about to be typed
            // The first digit then replaces the zero but keeps the sign: 8 * n 5 = gives -40.
            entry_ = QStringLiteral("-0");
            fresh_ = false;
            return;
        }
        entry_ = entry_.startsWith(QLatin1Char('-')) ? entry_.mid(1) : QStringLiteral("-") + entry_;
    } else if (QStringLiteral("+-*/=").contains(key)) {
        // A second operator in a row only replaces the first.
        if (!fresh_ || key == QLatin1Char('=') || op_.isNull())
            apply();
        // After "=" no operator is pending, so the next one takes the displayed number as its left
        // side. "=" right after an operator uses the display as both sides: 6 + = gives 12.
        op_ = key == QLatin1Char('=') ? QChar() : key;
        fresh_ = true;
    }
}

void TCalcEngine::Keys(const QString& keys)
{
    for (QChar k : keys)
        Key(k);
}

void TCalcEngine::apply()
{
    const double x = entry_.toDouble();
    if (op_.isNull())
        acc_ = x;
    else if (op_ == QLatin1Char('+'))
        acc_ += x;
    else if (op_ == QLatin1Char('-'))
        acc_ -= x;
    else if (op_ == QLatin1Char('*'))
        acc_ *= x;
    else if (x == 0)
        error_ = true;
    else
        acc_ /= x;
    if (!std::isfinite(acc_))
        error_ = true;
    // acc_ keeps full precision while the display is rounded, and a number taken up again after
    // "=" is the rounded one: 1 / 3 * 3 = gives 1, but 1 / 3 = * 3 = gives 0.999999999999.
    entry_ = error_ ? QStringLiteral("0") : format(acc_);
}

QString TCalcEngine::format(double v)
{
    // Twelve significant digits hide the binary remainders (0.1 + 0.2 shows 0.3).
    QString s = QString::number(v, 'g', 12);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString TCalcEngine::Display() const
{
    return error_ ? QStringLiteral("Error") : entry_;
}

double TCalcEngine::Value() const
{
    return error_ ? 0 : entry_.toDouble();
}

TCalcPad::TCalcPad(TMoneyEdit* edit) : QFrame(edit, Qt::Popup), edit_(edit)
{
    setObjectName(QStringLiteral("CalcPad"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    edtDisplay = new QLineEdit(this);
    edtDisplay->setObjectName(QStringLiteral("edtCalcDisplay"));
    edtDisplay->setReadOnly(true);
    edtDisplay->setAlignment(Qt::AlignRight);
    // Neither the display nor the buttons take the focus, so typed keys reach the pad's own
    // keyPressEvent.
    edtDisplay->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(edtDisplay, 0, 0, 1, 5);
    const char* keys[4][5] = {{"7", "8", "9", "/", "C"}, {"4", "5", "6", "*", "\b"}, {"1", "2", "3", "-", "n"}, {"0", ".", "=", "+", ""}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            const QChar key = QLatin1Char(keys[r][c][0]);
            if (key.isNull())
                continue;
            const QString caption = key == QLatin1Char('\b') ? QStringLiteral("<-")
                                    : key == QLatin1Char('n') ? QStringLiteral("+/-")
                                    : key == QLatin1Char('.')  ? QLocale().decimalPoint()
                                                               : QString(key);
            auto* b = new QPushButton(caption, this);
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoDefault(false);
            b->setFixedWidth(40);
            connect(b, &QPushButton::clicked, this, [this, key] { Press(key); });
            grid->addWidget(b, r + 1, c);
        }
    const double start = edit->Value();
    // Typing the start value with "=" leaves it as a finished result: an operator continues from
    // it, a digit replaces it. A negative one works as a subtraction from zero, -12.50 as 0 -
    // 12.50. Zero and non-finite values keep the engine's initial 0.
    if (std::isfinite(start) && start != 0)
        engine_.Keys(QString::number(start, 'f', edit->Decimals()) + QLatin1Char('='));
    edtDisplay->setText(engine_.Display());
}

void TCalcPad::Press(QChar key)
{
    engine_.Key(key);
    edtDisplay->setText(engine_.Display());
    if (key == QLatin1Char('=') && !engine_.Error())
        edit_->SetValue(engine_.Value());
}

QString TCalcPad::Display() const
{
    return engine_.Display();
}

void TCalcPad::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Press(QLatin1Char('='));
        // Enter closes the pad even after an error, with the edit unchanged.
        close();
        return;
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Backspace:
        Press(QLatin1Char('\b'));
        return;
    case Qt::Key_Delete:
        Press(QLatin1Char('C'));
        return;
    default:
        break;
    }
    if (text.size() == 1) {
        QChar k = text[0];
        // The comma counts as the point in every locale, next to the locale's own sign.
        if (k == QLocale().decimalPoint().front() || k == QLatin1Char(','))
            k = QLatin1Char('.');
        if (k.isDigit() || QStringLiteral(".+-*/=").contains(k)) {
            Press(k);
            return;
        }
        if (k.toUpper() == QLatin1Char('C')) {
            Press(QLatin1Char('C'));
            return;
        }
    }
    QFrame::keyPressEvent(event);
}

TCalcPad* OpenCalcPad(TMoneyEdit* edit)
{
    auto* pad = new TCalcPad(edit);
    pad->adjustSize();
    // A popup is a top-level window, so its position is in screen coordinates.
    pad->move(edit->mapToGlobal(QPoint(0, edit->height())));
    pad->show();
    pad->setFocus();
    return pad;
}

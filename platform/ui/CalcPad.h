#pragma once
#include <QFrame>
#include <QString>

class QLineEdit;
class TMoneyEdit;

// A pocket calculator's arithmetic: keys in the order typed, operators applied left to right as
// each next one (or "=") is pressed. Keys: digits, the decimal point '.', '+', '-', '*', '/', '='
// (also Enter), 'C' (clear), '\b' (remove the last digit) and 'n' (change the sign). Division by
// zero shows "Error" until the next clear or digit.
class TCalcEngine {
public:
    void Key(QChar key);
    void Keys(const QString& keys); // each character in turn
    QString Display() const;
    double Value() const;           // what the display shows; 0 after an error
    bool Error() const { return error_; }

private:
    void apply();
    static QString format(double v);
    QString entry_ = QStringLiteral("0");
    double acc_ = 0;
    QChar op_;
    bool fresh_ = true; // the next digit starts a new number
    bool error_ = false;
};

// The calculator pad of a money edit, popped up under it: the edit's value to start with; "=" and
// Enter put the result into the edit, Escape or a click outside leave the edit as it was.
class TCalcPad : public QFrame {
    Q_OBJECT
public:
    explicit TCalcPad(TMoneyEdit* edit);

    void Press(QChar key);
    QString Display() const;

    QLineEdit* edtDisplay;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TMoneyEdit* edit_;
    TCalcEngine engine_;
};

// Opens the pad of the edit; returns it (deleted when it closes).
TCalcPad* OpenCalcPad(TMoneyEdit* edit);

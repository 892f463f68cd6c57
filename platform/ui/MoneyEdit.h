#pragma once
#include <QLineEdit>

// A money, rate or percentage edit: typed in the regional format, read as a number (empty means 0),
// shown again with its decimals and group separators when the user leaves it.
class TMoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMoneyEdit(QWidget* parent = nullptr);

    void SetDecimals(int places);
    int Decimals() const { return decimals_; }
    void SetGroups(bool on) { groups_ = on; }

    double Value() const;             // rounded to the edit's decimals; 0 when unreadable
    bool IsValid() const;             // the text is a number (or empty)
    void SetValue(double value);      // shows the value formatted
    void Clear() { setText(QString()); }

private:
    void reformat();
    int decimals_ = 2;
    bool groups_ = true;
};

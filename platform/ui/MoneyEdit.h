#pragma once
#include <QLineEdit>
#include <initializer_list>

// A money, rate or percentage edit: typed in the regional format, read as a number (empty means 0),
// shown again with its decimals and group separators when the user leaves it. Only what can make a
// regional number can be typed: digits, the group and decimal separators and, when signed, a minus.
class TMoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMoneyEdit(QWidget* parent = nullptr);

    void SetDecimals(int places);
    int Decimals() const { return decimals_; }
    void SetGroups(bool on) { groups_ = on; }
    bool Groups() const { return groups_; }
    // Whether a minus sign may be typed (off: a percentage or price that is never negative).
    void SetSigned(bool on);
    bool Signed() const { return signed_; }
    // The most characters the amount may have, group separators and the zeros closing its
    // decimals not counted (0: no limit). A longer text is kept as typed and refused by the save's
    // check, never cut to fit.
    void setMaxLength(int characters) { limit_ = characters; }
    int maxLength() const { return limit_; }
    // Whether the field must be filled in: left empty, it is no amount and the save's check names
    // it (off: empty means 0).
    void SetRequired(bool on) { required_ = on; }
    bool Required() const { return required_; }

    double Value() const;             // rounded to the edit's decimals; NaN when unreadable
    bool IsValid() const;             // the text is an amount the edit takes (or empty, when not required)
    // Why the text is not one: empty when it is.
    QString Problem() const;
    void SetValue(double value);      // shows the value formatted ("0.00" for 0 with two decimals); NaN empty
    void Clear() { setText(QString()); }

private:
    void reformat();
    int decimals_ = 2;
    bool groups_ = true;
    bool signed_ = true;
    int limit_ = 0;
    bool required_ = false;
};

// The most digits before the decimal point any amount may have: what the money columns hold.
inline constexpr int kMoneyWholeDigits = 15;

// The caption the user sees beside a field: its accessible name when one is set (for a field whose
// label is shared, such as an adult's and a child's "Rack Rate"), else its label's text without "*",
// "&" and the colon; its object name when it has neither.
QString FieldCaption(const QWidget* field);

// Whether every money edit of form holds a number (a required one is not empty). The first that
// does not is named in an error box and given the focus: a save asks this first, so a typing error
// or an emptied field is never stored as a number.
bool AmountsReadable(QWidget* form);
// The same for the given edits only, in their order.
bool AmountsReadable(std::initializer_list<TMoneyEdit*> edits);

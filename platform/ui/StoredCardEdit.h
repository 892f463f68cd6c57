#pragma once
#include <QObject>
#include <QString>

class QLineEdit;

// A card-number edit that pre-fills a stored number masked: the masked text stands for the stored
// one (kept as the column holds it) until the clerk types, when it gives way to the digits typed.
// Only digits can be typed; a text set by the program is taken as it is.
class TStoredCardEdit : public QObject {
public:
    explicit TStoredCardEdit(QLineEdit* edit);

    // Shows masked for stored; without a masked text (no number, or one this desk cannot read)
    // the edit shows the cleared value "0" and nothing stands for a stored number.
    void Show(const QString& masked, const QString& stored);
    // Nothing stored is shown any more (a reset, or a number set by the program).
    void Forget();
    // The masked number is still shown as it was: the stored number is the one meant.
    bool Kept() const;
    // A masked number stands in the edit, whether or not the clerk has typed over it yet.
    bool Masking() const { return !masked_.isEmpty(); }
    const QString& Stored() const { return stored_; }

private:
    QLineEdit* edit_;
    QString masked_, stored_;
};

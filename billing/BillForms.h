#pragma once
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;

// Small helpers the bill forms share.
namespace BillForms {

// A bill's name-and-address box: the name, the first address line, the second when there is one,
// the post code and town, then the region and the country when given.
QString BillAddressText(const QString& name, const QString& add1, const QString& add2, const QString& postCode, const QString& town,
                        const QString& region, const QString& country);
// Only digits may be typed.
void DigitsOnly(QLineEdit* edit);
// The clerk of the user id box: EnteredShiftUserId and AuditShiftUserId become the trimmed id and
// AuditShiftUserName its name. An id no shift user has is refused with the error box and the focus
// on the box.
bool CheckClerk(QLineEdit* userIdBox);
// A look-up list beside its read-only box: a pick shows its text in the box and hands on its key.
void ConnectPickList(QComboBox* list, QLineEdit* shown, const std::function<void(const QString& key)>& picked);

} // namespace BillForms

#pragma once
#include <QComboBox>
#include <QPointer>
#include <QStringList>

#include "DataSource.h"

// A look-up list over a data source: shows the list field(s) of every row and keeps the key field
// of the picked row as the item's data, so a procedure reads the key through the combo box alone
// (currentData()). The items follow the data source whenever its dataset is opened again.
class TDBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);

    void SetListSource(TDataSource* source);
    TDataSource* ListSource() const { return source_; }
    void SetKeyField(const QString& field) { keyField_ = field; reload(); }
    // One field, or several separated by ';' ("TaxKeyID;TaxPerc"), shown side by side.
    void SetListField(const QString& fields);

    QString KeyValue() const;                // empty when no row is picked
    void SetKeyValue(const QString& key);    // picks the row with that key, or none
    QString Text() const { return currentIndex() < 0 ? QString() : currentText(); }

private:
    void reload();

    QPointer<TDataSource> source_;
    QMetaObject::Connection reset_;
    QString keyField_;
    QStringList listFields_;
};

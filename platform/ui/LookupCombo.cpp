/*
 * Fills a combo box from the rows of a data source and keeps the picked key across refills. A
 * change of source or fields, and the source's modelReset signal, lead to reload(), which rebuilds
 * the items from scratch. Source, key field and list field must be set before SetKeyValue, since a
 * key that is not listed selects nothing.
 */
#include "LookupCombo.h"

#include "DataSource.h"

#include <QSignalBlocker>

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : QComboBox(parent)
{
}

void TDBLookupComboBox::SetListSource(TDataSource* source)
{
    // Without this the combo box would still reload when the former source is reset.
    if (reset_)
        disconnect(reset_);
    source_ = source;
    if (source)
        reset_ = connect(source, &QAbstractItemModel::modelReset, this, &TDBLookupComboBox::reload);
    reload();
}

void TDBLookupComboBox::SetListField(const QString& fields)
{
    listFields_ = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    reload();
}

QString TDBLookupComboBox::KeyValue() const
{
    return currentIndex() < 0 ? QString() : currentData().toString();
}

void TDBLookupComboBox::SetKeyValue(const QString& key)
{
    setCurrentIndex(key.isEmpty() ? -1 : findData(key));
}

void TDBLookupComboBox::reload()
{
    // Rebuilding the items is not the user's choice: no activation, the picked key kept when still listed.
    const QSignalBlocker quiet(this);
    const QString kept = KeyValue();
    clear();
    if (!source_ || keyField_.isEmpty() || listFields_.isEmpty())
        return;
    const int keyColumn = source_->FieldColumn(keyField_);
    QList<int> shown;
    for (const QString& f : listFields_)
        shown << source_->FieldColumn(f);
    for (int r = 0; r < source_->rowCount(); ++r) {
        QStringList parts;
        for (int c : shown)
            if (c >= 0)
                parts << source_->data(source_->index(r, c)).toString().trimmed();
        const QString key = keyColumn < 0 ? QString() : source_->data(source_->index(r, keyColumn)).toString();
        addItem(parts.join(QStringLiteral("  ")), key);
    }
    // Adding the first item to an empty combo box makes it current, so having no pick must be set
    // again explicitly.
    setCurrentIndex(kept.isEmpty() ? -1 : findData(kept));
}

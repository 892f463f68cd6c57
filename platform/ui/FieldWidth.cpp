#include "FieldWidth.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QHeaderView>
#include <QTreeView>
#include <QVariant>

namespace {
const char* const kWidestProperty = "qnWidestText";
const char* const kFittedProperty = "qnListFittedModel";

// What the list's items need: the widest text of the shown column, or in a list of several columns
// side by side (a tree view) every column as the view sizes it to its contents.
int itemsWidth(const QComboBox* combo)
{
    const QAbstractItemModel* model = combo->model();
    const QModelIndex root = combo->rootModelIndex();
    if (const auto* tree = qobject_cast<const QTreeView*>(combo->view())) {
        int total = 0;
        bool any = false;
        for (int column = 0; column < model->columnCount(root); ++column) {
            if (tree->isColumnHidden(column))
                continue;
            const int width = static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(column); // protected in QTreeView
            any = any || width > 0;
            total += qMax(width, tree->header()->minimumSectionSize());
        }
        return any ? total : 0;
    }
    const QAbstractItemView* view = combo->view();
    const QFontMetrics metrics(view->font());
    int widest = 0;
    for (int row = 0; row < model->rowCount(root); ++row)
        widest = qMax(widest, metrics.horizontalAdvance(model->index(row, combo->modelColumn(), root).data().toString()));
    // The item's own margins.
    return widest > 0 ? widest + 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 4) : 0;
}

void fitList(QComboBox* combo)
{
    QAbstractItemView* view = combo->view();
    const int items = itemsWidth(combo);
    if (items == 0) {
        view->setMinimumWidth(0);
        return;
    }
    // The list's frame and, when the list scrolls, its scroll bar.
    const int frame = 2 * view->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, view);
    const int bar = combo->count() > combo->maxVisibleItems() ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) : 0;
    view->setMinimumWidth(items + frame + bar);
}
} // namespace

void FitWidestText(QLineEdit* edit, const QString& widest)
{
    edit->setProperty(kWidestProperty, widest);
    const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
    const QMargins margins = edit->textMargins();
    // 2 px each side inside the frame are the edit's own, and the cursor takes one.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(widest) + 2 * frame + 4 + margins.left() + margins.right() + 1);
}

QString WidestText(const QLineEdit* edit) { return edit->property(kWidestProperty).toString(); }

QString OrdinaryText(int letters) { return QString(letters, QLatin1Char('x')); }

QString WidestShortDate(const QFontMetrics& metrics, const QLocale& locale)
{
    QString widest;
    int width = -1;
    const QDate first(2026, 1, 1);
    for (QDate d = first; d.year() == first.year(); d = d.addDays(1)) {
        const QString text = locale.toString(d, QLocale::ShortFormat);
        const int w = metrics.horizontalAdvance(text);
        if (w > width) {
            width = w;
            widest = text;
        }
    }
    return widest;
}

void FitComboList(QComboBox* combo)
{
    // A list given a model of its own (one of several columns, say) is followed from then on.
    QAbstractItemModel* model = combo->model();
    if (combo->property(kFittedProperty).value<QObject*>() != model) {
        combo->setProperty(kFittedProperty, QVariant::fromValue<QObject*>(model));
        const auto refit = [combo] { fitList(combo); };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, combo, refit);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, combo, refit);
        QObject::connect(model, &QAbstractItemModel::modelReset, combo, refit);
        QObject::connect(model, &QAbstractItemModel::dataChanged, combo, refit);
        QObject::connect(model, &QObject::destroyed, combo, [combo] { combo->setProperty(kFittedProperty, QVariant()); });
    }
    fitList(combo);
}

void FitComboLists(QWidget* window)
{
    for (QComboBox* combo : window->findChildren<QComboBox*>())
        if (combo->window() == window)
            FitComboList(combo);
}

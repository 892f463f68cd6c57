/*
 * Each chooser opens its Qt dialog unless a script is installed, in which case the script records
 * the request and supplies the answer. Scripts nest: each remembers the one before it and puts it
 * back when destroyed, so they must be destroyed in reverse order of creation.
 */
#include "ChooserService.h"

#include <QColorDialog>
#include <QFileDialog>

namespace {
TChooserScript* current = nullptr;
}

TChooserScript::TChooserScript() : previous_(current)
{
    current = this;
}

TChooserScript::~TChooserScript()
{
    current = previous_;
}

TChooserScript* TChooserScript::Current()
{
    return current;
}

QVariant TChooserScript::respond(TKind kind, const QString& caption)
{
    requests_.append({kind, caption});
    // The request is recorded even when no answer is left; the null QVariant then turns into an
    // invalid colour or an empty string, which is what the dialogs return on cancel.
    return answers_.isEmpty() ? QVariant() : answers_.takeFirst();
}

QColor ChooseColor(QWidget* owner, const QColor& initial)
{
    if (TChooserScript* s = TChooserScript::Current())
        return s->respond(TChooserScript::Color, QString()).value<QColor>();
    return QColorDialog::getColor(initial, owner);
}

QString ChooseOpenFile(QWidget* owner, const QString& caption, const QString& folder, const QString& filter)
{
    if (TChooserScript* s = TChooserScript::Current())
        return s->respond(TChooserScript::OpenFile, caption).toString();
    return QFileDialog::getOpenFileName(owner, caption, folder, filter);
}

QString ChooseFolder(QWidget* owner, const QString& caption, const QString& folder)
{
    if (TChooserScript* s = TChooserScript::Current())
        return s->respond(TChooserScript::Folder, caption).toString();
    return QFileDialog::getExistingDirectory(owner, caption, folder);
}

QString ChooseSaveFile(QWidget* owner, const QString& caption, const QString& start, const QString& filter)
{
    if (TChooserScript* s = TChooserScript::Current())
        return s->respond(TChooserScript::SaveFile, caption).toString();
    return QFileDialog::getSaveFileName(owner, caption, start, filter);
}

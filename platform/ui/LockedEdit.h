#pragma once
#include <QLineEdit>
#include <QStyle>

// An edit the user may not change shows so in the button-face colour; unlocked, in the base colour.
// (A line edit paints its background from the palette's base colour, whatever its background role.)
inline void LockEdit(QLineEdit* edit, bool locked)
{
    edit->setReadOnly(locked);
    const QPalette standard = edit->style()->standardPalette();
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, standard.color(locked ? QPalette::Button : QPalette::Base));
    edit->setPalette(p);
}

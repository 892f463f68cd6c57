/*
 * Passes status texts to the one installed sink and repeats them on an active modal TQnForm. The
 * sink pointer is shared and not owned, so whoever installs a sink must replace it before
 * destroying it.
 */
#include "StatusLine.h"

#include "QnForm.h"

#include <QApplication>

namespace {
TStatusSink* sink = nullptr;
}

void SetStatusSink(TStatusSink* s) { sink = s; }
TStatusSink* CurrentStatusSink() { return sink; }

namespace {
// The main window's status line is hidden behind a modal form: the form shows the text too.
void echoOnModalForm(const QString& text)
{
    if (auto* form = qobject_cast<TQnForm*>(QApplication::activeModalWidget()))
        form->ShowStatusText(text);
}
}

void ShowStatusPanel(int panel, const QString& text)
{
    if (sink)
        sink->SetPanelText(panel, text);
    // Texts for other panels go to the sink alone.
    if (panel == 0)
        echoOnModalForm(text);
}

void ShowStatusSimple(const QString& text)
{
    if (sink)
        sink->SetSimpleText(text);
    echoOnModalForm(text);
}

// Remembers the sink it displaces, so nested recorders must end in reverse order.
TStatusRecorder::TStatusRecorder() : previous_(sink) { sink = this; }
TStatusRecorder::~TStatusRecorder() { sink = previous_; }

void TStatusRecorder::SetPanelText(int panel, const QString& text)
{
    if (panel >= 0 && panel < 4)
        Panel[panel] = text;
    // Counts writes to panels outside 0 to 3 too, though their text is not kept.
    ++Writes;
}

void TStatusRecorder::SetSimpleText(const QString& text)
{
    Simple = text;
    ++Writes;
}

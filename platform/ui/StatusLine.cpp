#include "StatusLine.h"

namespace {
TStatusSink* sink = nullptr;
}

void SetStatusSink(TStatusSink* s) { sink = s; }
TStatusSink* CurrentStatusSink() { return sink; }

void ShowStatusPanel(int panel, const QString& text)
{
    if (sink)
        sink->SetPanelText(panel, text);
}

void ShowStatusSimple(const QString& text)
{
    if (sink)
        sink->SetSimpleText(text);
}

TStatusRecorder::TStatusRecorder() : previous_(sink) { sink = this; }
TStatusRecorder::~TStatusRecorder() { sink = previous_; }

void TStatusRecorder::SetPanelText(int panel, const QString& text)
{
    if (panel >= 0 && panel < 4)
        Panel[panel] = text;
    ++Writes;
}

void TStatusRecorder::SetSimpleText(const QString& text)
{
    Simple = text;
    ++Writes;
}

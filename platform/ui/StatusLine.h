#pragma once
#include <QString>

// The program's status line: numbered panels and a simple text. The main window implements it;
// tests install a recorder. Without a sink, texts are dropped.
class TStatusSink {
public:
    virtual ~TStatusSink() = default;
    virtual void SetPanelText(int panel, const QString& text) = 0;
    virtual void SetSimpleText(const QString& text) = 0;
};

void SetStatusSink(TStatusSink* sink);
TStatusSink* CurrentStatusSink();
void ShowStatusPanel(int panel, const QString& text);
void ShowStatusSimple(const QString& text);

// Keeps the last text of each place; installs itself while it lives.
class TStatusRecorder : public TStatusSink {
public:
    TStatusRecorder();
    ~TStatusRecorder() override;
    void SetPanelText(int panel, const QString& text) override;
    void SetSimpleText(const QString& text) override;
    QString Panel[4];
    QString Simple;
    int Writes = 0;

private:
    TStatusSink* previous_;
};

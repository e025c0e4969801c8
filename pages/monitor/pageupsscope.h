#ifndef PAGEUPSSCOPE_H
#define PAGEUPSSCOPE_H

#include <QWidget>

class WgtMenuBar;
class wgtWaveFormView;

// The wave-form page of page set 0: a menu of three quantities over the wave-form chart.
class pageUpsScope : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(pageUpsScope)

public:
    explicit pageUpsScope(QWidget *parent = nullptr);
    ~pageUpsScope() override;

    wgtWaveFormView *waveView() const { return m_waveView; }
    WgtMenuBar *menuBar() const { return m_menuBar; }

private:
    void initUi();

    wgtWaveFormView *m_waveView = nullptr;
    WgtMenuBar *m_menuBar = nullptr;
};

#endif // PAGEUPSSCOPE_H

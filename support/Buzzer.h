#ifndef BUZZER_H
#define BUZZER_H

// The panel's buzzer. Without buzzer hardware a beep is only counted, so tests can see it.
class Buzzer
{
public:
    static Buzzer *_instance;

    Buzzer() = default;
    void beep();
    void setBuzzerEnable(bool on);

    bool isEnabled() const { return m_enabled; }
    int beepCount() const { return m_beeps; }

    // The shared instance, created on first use.
    static Buzzer *instance();

private:
    bool m_enabled = true;
    int m_beeps = 0;
};

#endif // BUZZER_H

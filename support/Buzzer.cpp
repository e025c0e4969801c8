/*
 * Hands out one lazily created counter that counts beeps only while enabled.
 */
#include "Buzzer.h"

Buzzer *Buzzer::_instance = nullptr;

Buzzer *Buzzer::instance()
{
    if (!_instance)
        _instance = new Buzzer();
    return _instance;
}

void Buzzer::beep()
{
    if (m_enabled)
        ++m_beeps;
}

void Buzzer::setBuzzerEnable(bool on)
{
    m_enabled = on;
}

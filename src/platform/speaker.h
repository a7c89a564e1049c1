// The PC speaker and the clock.
#pragma once

// Sounds hz for ms milliseconds, then silence; returns when the tone has ended.
void SpeakerTone(int hz, int ms);
void DelayMs(int ms);

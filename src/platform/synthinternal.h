// What the synthesizer's mixer and its audio device share; not for other
// folders.
#pragma once

// Drops every command still waiting in the queue. Only while no device runs
// the mixer: the device calls it before its callback starts, so that cues
// played while there was no sound (before start-up opened the device, or
// while it was closed) are dropped instead of all sounding at once.
void SYNTH_DISCARDQUEUED();

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether the sound file open at fd is a WAV (RIFF or RIFX) or AIFF file that ends well before
// the sound data its header promises, more than 1 % of it missing: what a download or a copy
// that broke off leaves. libsndfile plays what is there, down to a click of one frame, where
// the user is better served by the default sound. A length the header leaves open (as a writer
// into a pipe puts, 0xFFFFFFFF and its like) promises nothing; other formats are not looked at.
bool soundDataCutShort(int fd);

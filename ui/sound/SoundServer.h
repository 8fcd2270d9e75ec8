#pragma once

// Whether a sound server answers a connection now. It is looked for as the audio back end looks
// for it, by the server's own client library (PULSE_SERVER, client.conf, the session's socket,
// and a server started on demand where the system is set up for that), and its answer is
// waited for at most waitMs. The connection is closed again at once.
//
// Blocks the calling thread while it waits: the sound thread calls it, never the window's.
bool soundServerAnswers(int waitMs);

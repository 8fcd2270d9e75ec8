#pragma once

// Keeps the audio back end off the console: a desktop without a sound server is as silent as a
// missing sound file. The back end speaks while it looks for a server, and again each time it
// tries to reach one that has gone away.
//  - Its own logging categories (qt.multimedia.pulseaudio.*) lose their warnings through
//    QLoggingCategory's filter rules; QT_LOGGING_RULES set by the user still overrides them.
//  - What it says in the default category is dropped only where it comes from the sound thread
//    or from the server client library's own thread; every other message goes on to the handler
//    that was there, unchanged.
class QuietBackEnd {
public:
    // Starts the filter with the first of these objects and ends it with the last, on any
    // thread.
    QuietBackEnd();
    ~QuietBackEnd();
    QuietBackEnd(const QuietBackEnd&) = delete;
    QuietBackEnd& operator=(const QuietBackEnd&) = delete;

    // Marks the calling thread as the sound thread, whose default-category messages are dropped.
    static void onSoundThread();
};

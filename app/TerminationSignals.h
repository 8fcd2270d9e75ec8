#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT into a signal on the UI thread (a self-pipe read by a
// socket notifier), so the exit step can write the settings before the process ends. One
// instance per process.
//
// The handlers are installed by the constructor, which may run before the application object
// exists; a signal from then on waits in the pipe until listen() has been called and events
// run. A signal before the constructor is the kernel's: it ends the process. Every signal after
// the first only asks again for the end already under way, and the handlers stay installed for
// the rest of the process: when the object goes they no longer report anything, so that a
// storm of signals during the last steps of the run (destructors, the sound thread's end) is
// absorbed and the run ends with its own status.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    TerminationSignals();
    ~TerminationSignals() override;

    // Starts reporting the signals as terminationRequested(), those that came before too.
    // Needs the application object.
    void listen();

signals:
    void terminationRequested();

private:
    void drain();

    int m_fds[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};

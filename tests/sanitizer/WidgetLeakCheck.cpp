// Linked into every test program and into the game of the sanitized build
// (cmake/JorvasteSanitize.cmake).
//
// LeakSanitizer cannot see a leaked widget: Qt keeps a pointer to every widget it has made
// for as long as the process runs, so a window that nobody deletes stays "reachable". This
// check follows widgets through QtCore's object hooks (the ones debugging tools use) and, when
// the program ends, lists every widget still alive with the stack that made it, then fails the
// program. By then the QApplication is gone, so whatever is left is lost for good.

#include <QObject>
#include <QtGlobal>

#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <mutex>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

// QtCore's hook table (qhooks_p.h, a private header Debian does not ship). Its layout is
// versioned and has stayed the same throughout Qt 5 and 6.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace {

constexpr int HookDataSize = 1;
constexpr int AddQObjectHook = 3;
constexpr int RemoveQObjectHook = 4;
using ObjectHook = void (*)(QObject*);

constexpr int Frames = 24;
struct Origin {
    std::array<void*, Frames> pcs{};
    int size = 0;
};

// Never destroyed: Qt's own statics may still delete objects after this file's statics are gone.
struct Live {
    std::mutex mutex;
    std::unordered_map<QObject*, Origin> objects;
    ObjectHook nextAdd = nullptr;
    ObjectHook nextRemove = nullptr;
};
Live& live()
{
    static Live* const instance = new Live;
    return *instance;
}

void added(QObject* object)
{
    Live& l = live();
    // Every object: whether it is a widget is only set once QObject's constructor has run.
    Origin origin;
    origin.size = ::backtrace(origin.pcs.data(), Frames);
    {
        const std::lock_guard<std::mutex> lock(l.mutex);
        l.objects[object] = origin;
    }
    if (l.nextAdd)
        l.nextAdd(object);
}

void removed(QObject* object)
{
    Live& l = live();
    {
        const std::lock_guard<std::mutex> lock(l.mutex);
        l.objects.erase(object);
    }
    if (l.nextRemove)
        l.nextRemove(object);
}

void report()
{
    Live& l = live();
    const std::lock_guard<std::mutex> lock(l.mutex);
    // The objects left are leaked, or Qt's own that its statics delete later: their memory is
    // still there, so they can be asked what they are.
    std::vector<std::pair<QObject*, const Origin*>> leaked;
    for (const auto& [object, origin] : l.objects) {
        // A leaked window's children went with it: the window is the one to show.
        if (object->isWidgetType() && !(object->parent() && l.objects.count(object->parent())))
            leaked.emplace_back(object, &origin);
    }
    if (leaked.empty())
        return;
    // Into the folder of scripts/test when it names one: a program that a test starts may have
    // its stderr go nowhere.
    std::FILE* out = nullptr;
    if (const char* const folder = std::getenv("JORVASTE_SANITIZER_REPORTS"); folder && *folder) {
        char path[4096];
        std::snprintf(path, sizeof path, "%s/widgets.%s.%d", folder, program_invocation_short_name,
                      int(::getpid()));
        out = std::fopen(path, "w");
    }
    if (!out)
        out = stderr;
    std::fprintf(out, "==%d==ERROR: WidgetLeakCheck: %zu window(s) never deleted\n",
                 int(::getpid()), leaked.size());
    for (const auto& [object, origin] : leaked) {
        std::fprintf(out, "\nLeaked %s \"%s\" made at:\n", object->metaObject()->className(),
                     qPrintable(object->objectName()));
        // The first two frames are this file's.
        for (int i = 2; i < origin->size; ++i) {
            char line[512];
            __sanitizer_symbolize_pc(origin->pcs[size_t(i)], "%p %F %L", line, sizeof line);
            std::fprintf(out, "    #%d %s\n", i - 2, line);
        }
    }
    if (out != stderr)
        std::fclose(out);
    std::fflush(stderr);
    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "SUMMARY: WidgetLeakCheck: %zu window(s) never deleted, the first a %s",
                  leaked.size(), leaked.front().first->metaObject()->className());
    __sanitizer_report_error_summary(summary);
    // The leak check of everything else first, as the normal exit would have run it.
    __lsan_do_leak_check();
    ::_exit(23);
}

struct Install {
    Install()
    {
        // A table without the object hooks would leave the check blind: say so, and fail.
        if (qtHookData[HookDataSize] <= quintptr(RemoveQObjectHook)) {
            std::fprintf(stderr, "WidgetLeakCheck: QtCore has no object hooks\n");
            std::abort();
        }
        Live& l = live();
        l.nextAdd = reinterpret_cast<ObjectHook>(qtHookData[AddQObjectHook]);
        l.nextRemove = reinterpret_cast<ObjectHook>(qtHookData[RemoveQObjectHook]);
        qtHookData[AddQObjectHook] = reinterpret_cast<quintptr>(&added);
        qtHookData[RemoveQObjectHook] = reinterpret_cast<quintptr>(&removed);
    }
    // Runs after main has returned, so after the test's QApplication is gone.
    ~Install() { report(); }
};
const Install install;

} // namespace

// For a program that ends without its exit-time destructors (app/Program.cpp): the window check
// now, then the leak check the normal exit would have run.
extern "C" void jorvaste_sanitizer_exit_checks()
{
    report();
    __lsan_do_leak_check();
}
